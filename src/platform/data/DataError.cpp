/*
 * The base class is built first, so its message copies the strings before the members take them.
 */
#include "platform/data/DataError.h"

namespace db {

DataError::DataError(std::string f, std::string w, std::string x)
    : std::runtime_error(f + ": at " + (w.empty() ? std::string("/") : w) + ": " + x),
      file(std::move(f)), where(std::move(w)), problem(std::move(x)) {}

} // namespace db
