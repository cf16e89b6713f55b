#pragma once
// A fault in a data file: which file, where in it (a JSON pointer, or a line and column for
// text that does not parse) and what was expected there. Loaders throw it; the program
// reports it and exits with status 2 instead of running on half-loaded data.
#include <stdexcept>
#include <string>

namespace db {

class DataError : public std::runtime_error {
public:
    DataError(std::string file, std::string where, std::string what);
    const std::string& File() const { return file; }
    const std::string& Where() const { return where; }
    const std::string& Problem() const { return problem; }

private:
    std::string file, where, problem;
};

} // namespace db
