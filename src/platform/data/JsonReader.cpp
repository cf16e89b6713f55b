/*
 * Walks a JSON tree in step with the visitor calls of an object's fields. A stack of frames holds
 * the open records and lists: Child looks a field up in the top frame and notes its name, the
 * Begin methods push and the End methods pop. Names noted in a record are compared with its keys
 * when it closes, or in Finish for the top object, so a misspelt key is reported. Frames point
 * into the caller's JSON, which must outlive the reader and stay unchanged. The first fault
 * throws, which leaves the fields visited before it already changed.
 */
#include "platform/data/JsonReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <fmt/format.h>

#include "platform/data/DataError.h"

namespace db {

namespace {
const char* TypeName(const Json& j) { return j.type_name(); }

// A whole number of the JSON value, if it has one that fits 64 signed bits.
bool WholeNumber(const Json& j, int64_t& out) {
    // Unsigned values come first because the library also counts them as integers; one above
    // INT64_MAX is refused here, as the cast could not hold it.
    if (j.is_number_unsigned()) {
        if (j.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) return false;
        out = static_cast<int64_t>(j.get<uint64_t>());
        return true;
    }
    if (!j.is_number_integer()) return false;
    out = j.get<int64_t>();
    return true;
}
} // namespace

JsonReader::JsonReader(const Json& object, std::string f, std::string pointer,
                       std::vector<PendingReference>& refs, std::vector<std::string> ignoredKeys)
    : file(std::move(f)), references(refs), ignored(std::move(ignoredKeys)) {
    if (!object.is_object()) Fail(pointer, fmt::format("expected an object, found {}", TypeName(object)));
    frames.push_back({&object, std::move(pointer)});
}

void JsonReader::Fail(const std::string& pointer, const std::string& what) const {
    throw DataError(file, pointer, what);
}

// `pointer` is filled in for a list element or a key that is found, so callers may use it only
// when the result is not null.
const Json* JsonReader::Child(const char* name, std::string& pointer) {
    Frame& f = frames.back();
    // In a list the name is ignored and each call takes the next element: the third call in a list
    // at "/items" yields "/items/2", and a call past the end yields nullptr.
    if (f.list) {
        std::size_t i = f.next++;
        pointer = fmt::format("{}/{}", f.pointer, i);
        return i < f.node->size() ? &(*f.node)[i] : nullptr;
    }
    // Noted even when the key is absent, which does no harm: only keys present in the JSON are
    // checked against this list.
    f.seen.emplace_back(name);
    auto it = f.node->find(name);
    if (it == f.node->end()) return nullptr;
    pointer = f.pointer + "/" + PointerToken(name);
    return &*it;
}

void JsonReader::CheckUnknownKeys(const Frame& frame) const {
    for (auto it = frame.node->begin(); it != frame.node->end(); ++it) {
        const std::string& key = it.key();
        if (std::find(frame.seen.begin(), frame.seen.end(), key) != frame.seen.end()) continue;
        // The ignored keys count only in the top object; inside a nested record the same key still
        // needs a field. The test compares addresses, so the frame passed in must be the one in
        // `frames`, not a copy.
        if (&frame == &frames.front() &&
            std::find(ignored.begin(), ignored.end(), key) != ignored.end())
            continue;
        Fail(frame.pointer + "/" + PointerToken(key), fmt::format("unknown field \"{}\"", key));
    }
}

void JsonReader::Finish() { CheckUnknownKeys(frames.front()); }

void JsonReader::Value(const char* name, bool& v) {
    std::string p;
    if (const Json* j = Child(name, p)) {
        // The numbers 0 and 1 pass as booleans too; 2 and 1.0 do not.
        int64_t i = 0;
        if (j->is_boolean())
            v = j->get<bool>();
        else if (WholeNumber(*j, i) && (i == 0 || i == 1))
            v = i == 1;
        else
            Fail(p, fmt::format("expected true or false, found {}", TypeName(*j)));
    }
}

void JsonReader::Value(const char* name, int& v) {
    std::string p;
    if (const Json* j = Child(name, p)) {
        int64_t i = 0;
        // Integers are range-checked in 64 bits before they are narrowed. A float is taken when it
        // has no fraction, so 3.0 reads as 3 and 3.5 fails, and its size is limited so that the
        // cast to int is defined.
        if (j->is_number_integer()) {
            if (!WholeNumber(*j, i) || i < INT32_MIN || i > INT32_MAX)
                Fail(p, "expected a whole number in the 32-bit range");
            v = static_cast<int>(i);
        } else if (j->is_number_float() && std::floor(j->get<double>()) == j->get<double>() &&
                   std::fabs(j->get<double>()) < 2147483647.0) {
            v = static_cast<int>(j->get<double>());
        } else {
            Fail(p, fmt::format("expected a whole number, found {}", TypeName(*j)));
        }
    }
}

void JsonReader::Value(const char* name, float& v) {
    std::string p;
    if (const Json* j = Child(name, p)) {
        // The three strings are the forms JsonWriter gives to values that JSON numbers cannot
        // express.
        if (j->is_number())
            v = j->get<float>();
        else if (j->is_string() && j->get<std::string>() == "Infinity")
            v = INFINITY;
        else if (j->is_string() && j->get<std::string>() == "-Infinity")
            v = -INFINITY;
        else if (j->is_string() && j->get<std::string>() == "NaN")
            v = NAN;
        else
            Fail(p, fmt::format("expected a number, found {}", TypeName(*j)));
    }
}

void JsonReader::Value(const char* name, std::string& v) {
    std::string p;
    if (const Json* j = Child(name, p)) {
        if (!j->is_string()) Fail(p, fmt::format("expected a string, found {}", TypeName(*j)));
        v = j->get<std::string>();
    }
}

glm::vec4 JsonReader::ReadVector(const Json& j, int minSize, int maxSize, const std::string& file,
                                 const std::string& p) {
    // A node that is not an array gets size -1, which fails the lower bound. The elements are
    // checked before any is read, so the reads below cannot throw a library exception that lacks
    // the file and pointer.
    int size = j.is_array() ? static_cast<int>(j.size()) : -1;
    bool ok = size >= minSize && size <= maxSize;
    for (int i = 0; ok && i < size; ++i) ok = j[i].is_number();
    if (!ok) {
        std::string expected = minSize == maxSize ? fmt::format("{}", minSize)
                                                  : fmt::format("{} to {}", minSize, maxSize);
        throw DataError(file, p, fmt::format("expected an array of {} numbers", expected));
    }
    // Components the array leaves out stay 0: [3, 4] read as 2 to 3 numbers gives (3, 4, 0, 0).
    glm::vec4 out(0.0f);
    for (int i = 0; i < size; ++i) out[i] = j[i].get<float>();
    return out;
}

void JsonReader::Value(const char* name, glm::vec2& v) {
    std::string p;
    if (const Json* j = Child(name, p)) v = glm::vec2(ReadVector(*j, 2, 2, file, p));
}

void JsonReader::Value(const char* name, glm::vec3& v) {
    std::string p;
    // Two numbers are enough, and z then becomes 0 instead of keeping the field's earlier value.
    if (const Json* j = Child(name, p)) v = glm::vec3(ReadVector(*j, 2, 3, file, p));
}

void JsonReader::Value(const char* name, glm::vec4& v) {
    std::string p;
    if (const Json* j = Child(name, p)) v = ReadVector(*j, 4, 4, file, p);
}

Color JsonReader::ReadColor(const Json& j, const std::string& file, const std::string& p) {
    if (j.is_string()) {
        if (auto c = Color::FromHex(j.get<std::string>())) return *c;
        throw DataError(file, p, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
    }
    int size = j.is_array() ? static_cast<int>(j.size()) : 0;
    // The size is tested here, ahead of ReadVector, so that the message can mention the hex form
    // as well.
    if (size < 3 || size > 4) throw DataError(file, p, "expected a colour [r, g, b, a] or \"#rrggbbaa\"");
    glm::vec4 v = ReadVector(j, 3, 4, file, p);
    // A missing alpha means opaque, where ReadVector would leave 0: [1, 0, 0] becomes (1, 0, 0,
    // 1).
    return {v.x, v.y, v.z, size == 4 ? v.w : 1.0f};
}

void JsonReader::Value(const char* name, Color& v) {
    std::string p;
    if (const Json* j = Child(name, p)) v = ReadColor(*j, file, p);
}

Curve JsonReader::ReadCurve(const Json& j, const std::string& file, const std::string& p) {
    // A bare number is shorthand for a curve with that value throughout.
    if (j.is_number()) return Curve::Constant(j.get<float>());
    if (!j.is_object() || !j.contains("keys") || !j["keys"].is_array())
        throw DataError(file, p, "expected a curve {\"keys\": [[time, value, inTangent, outTangent], ...]}");
    std::vector<CurveKey> keys;
    const Json& jk = j["keys"];
    for (size_t i = 0; i < jk.size(); ++i) {
        std::string kp = fmt::format("{}/keys/{}", p, i);
        const Json& k = jk[i];
        int size = k.is_array() ? static_cast<int>(k.size()) : 0;
        // Three numbers would pass ReadVector's range of 2 to 4, but an in tangent without an out
        // tangent is refused. With two numbers both tangents are 0.
        if (size != 2 && size != 4)
            throw DataError(file, kp, "expected a key [time, value] or [time, value, inTangent, outTangent]");
        glm::vec4 v = ReadVector(k, 2, 4, file, kp);
        keys.push_back({v.x, v.y, v.z, v.w});
    }
    // A missing wrap key means clamp; a value that is not a string fails in the same way as an
    // unknown word.
    auto wrap = [&](const char* key) {
        if (!j.contains(key)) return WrapMode::Clamp;
        const Json& w = j[key];
        std::string s = w.is_string() ? w.get<std::string>() : "";
        if (s == "clamp") return WrapMode::Clamp;
        if (s == "loop") return WrapMode::Loop;
        if (s == "pingPong") return WrapMode::PingPong;
        throw DataError(file, p + "/" + key, "expected \"clamp\", \"loop\" or \"pingPong\"");
    };
    // A curve is parsed without a frame of its own, so CheckUnknownKeys never sees its keys and
    // they are checked here.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "keys" && it.key() != "preWrap" && it.key() != "postWrap")
            throw DataError(file, p + "/" + PointerToken(it.key()),
                            fmt::format("unknown field \"{}\"", it.key()));
    return Curve(std::move(keys), wrap("preWrap"), wrap("postWrap"));
}

void JsonReader::Value(const char* name, Curve& v) {
    std::string p;
    if (const Json* j = Child(name, p)) v = ReadCurve(*j, file, p);
}

void JsonReader::Enum(const char* name, int& v, std::span<const EnumEntry> entries) {
    std::string p;
    const Json* j = Child(name, p);
    if (!j) return;
    std::string names;
    int64_t number = 0;
    bool isNumber = WholeNumber(*j, number);
    // Either the name or the number of an entry selects it, and the first match wins. The names
    // gathered on the way serve only the error message.
    for (const EnumEntry& e : entries) {
        if ((j->is_string() && j->get<std::string>() == e.name) || (isNumber && number == e.value)) {
            v = e.value;
            return;
        }
        names += names.empty() ? "" : ", ";
        names += fmt::format("\"{}\"", e.name);
    }
    Fail(p, fmt::format("expected one of {} (or its number)", names));
}

void JsonReader::Reference(const char* name, RefField ref) {
    std::string p;
    const Json* j = Child(name, p);
    // Null counts as absent: nothing is queued and the field is left as it was.
    if (!j || j->is_null()) return;
    if (!j->is_string()) Fail(p, "expected the path of an object, as a string, or null");
    // The pointer and file travel with the path because a path that leads nowhere is noticed only
    // when the references are bound, after this reader is gone.
    references.push_back({ref, j->get<std::string>(), p, file});
}

void JsonReader::Asset(const char* name, AssetRefBase& ref) {
    std::string p;
    const Json* j = Child(name, p);
    if (!j || j->is_null()) return;
    if (!j->is_string()) Fail(p, fmt::format("expected the name of a {}, as a string", ref.Kind()));
    // Tested before Bind so that a kind with no assets at all is not reported as a misspelt name.
    if (!Assets::HasKind(ref.Kind()))
        Fail(p, fmt::format("no {} assets are available in this build", ref.Kind()));
    if (!ref.Bind(j->get<std::string>()))
        Fail(p, fmt::format("unknown {} \"{}\"", ref.Kind(), j->get<std::string>()));
}

bool JsonReader::BeginRecord(const char* name) {
    std::string p;
    const Json* j = Child(name, p);
    // No frame was pushed, so EndRecord may follow only when this method returned true. The same
    // holds for BeginList and EndList, and an absent list leaves `size` untouched.
    if (!j) return false;
    if (!j->is_object()) Fail(p, fmt::format("expected an object, found {}", TypeName(*j)));
    frames.push_back({j, p});
    return true;
}

void JsonReader::EndRecord() {
    // The check has to come before the pop, which destroys the names noted for this record.
    CheckUnknownKeys(frames.back());
    frames.pop_back();
}

bool JsonReader::BeginList(const char* name, std::size_t& size) {
    std::string p;
    const Json* j = Child(name, p);
    if (!j) return false;
    if (!j->is_array()) Fail(p, fmt::format("expected an array, found {}", TypeName(*j)));
    size = j->size();
    frames.push_back({j, p, true});
    return true;
}

// List elements are taken by position, so there are no unclaimed keys to report.
void JsonReader::EndList() { frames.pop_back(); }

} // namespace db
