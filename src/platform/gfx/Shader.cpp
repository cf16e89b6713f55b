/*
 * Turns shader text into linked GL programs and feeds them the values of materials. ShaderLibrary
 * looks a variant up by its key; on a miss Build compiles and links both stages, lists the
 * uniforms GL reports as active, parses the "//@" lines and keeps the resulting ShaderProgram in
 * the map. Failures are kept there too, as null entries, so a broken shader is not compiled again
 * at each draw. For a draw, Apply sets the property uniforms, and a displaced variant needs
 * ApplyDisplacement as well; both write to the program in use, so it must be bound first. Lookups
 * and uniform setting reuse scratch buffers, so one library or program must not be used from two
 * threads at once.
 */
#include "platform/gfx/Shader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <optional>
#include <sstream>
#include <string_view>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <SDL.h>
#include "platform/gfx/GL.h"

#include "platform/core/Log.h"
#include "platform/data/AssetPaths.h"
#include "platform/data/JsonFile.h"
#include "platform/gfx/Material.h"

namespace db {

namespace {
// Ends every vertex stage: the shader's own main (renamed ShaderMain) runs, then the view is
// mapped into the renderer's guard band (see Shader.h).
constexpr const char* kClippedMain = "#undef main\nuniform vec2 _ClipScale;\n"
                                     "void main() {\n    ShaderMain();\n    gl_Position.xy *= _ClipScale;\n}\n";

// Names the renderer sets itself; materials never hold them.
bool IsBuiltIn(std::string_view name) {
    // Apply skips these names. A renderer uniform left out of this list would be overwritten there
    // with a shader default, or with zeros.
    return name == "_ViewProjection" || name == "_MainTex" || name == "_GrabTexture" || name == "_Time" ||
           name == "_ScreenParams" || name == "_ClipScale";
}

// Returns the shader object, which the caller must delete, or 0 with the reason in log. On success
// log is left as it was.
unsigned Compile(GLenum stage, const std::string& text, const std::string& name, std::string& log) {
    unsigned s = glCreateShader(stage);
    const char* src = text.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buffer[4096];
        glGetShaderInfoLog(s, sizeof buffer, nullptr, buffer);
        log = fmt::format("{} ({}): {}", name, stage == GL_VERTEX_SHADER ? "vertex" : "fragment", buffer);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// A "//@default" line: its values, four to an element, and how many numbers it gave.
struct Default {
    // Numbers are padded with zeros to whole elements here, so count is what still tells a
    // one-number property from a four-number one.
    std::vector<glm::vec4> values;
    std::size_t count = 0;
};

// "//@default _Name 1 0.5 ..." lines: one or more numbers (four per array element are
// allowed for arrays; a shorter list fills the first element).
std::map<std::string, Default> ReadDefaults(const std::string& source) {
    std::map<std::string, Default> out;
    std::istringstream in(source);
    std::string line;
    while (std::getline(in, line)) {
        auto at = line.find("//@default ");
        if (at == std::string::npos) continue;
        // 11 is the length of "//@default " with its space, so the words start at the property's
        // name.
        std::istringstream words(line.substr(at + 11));
        std::string name;
        words >> name;
        std::vector<float> numbers;
        float f;
        while (words >> f) numbers.push_back(f);
        // Rounds up to whole elements: five numbers make (5 + 3) / 4 = 2, the fifth going to
        // values[1].x with zeros after it. A name with no numbers gets no elements.
        std::vector<glm::vec4> values((numbers.size() + 3) / 4, glm::vec4(0.0f));
        for (std::size_t i = 0; i < numbers.size(); ++i) values[i / 4][int(i % 4)] = numbers[i];
        // A later line for the same name replaces an earlier one. Build relies on this when it
        // puts a displacement's text in front of the shader's own.
        out[name] = {values, numbers.size()};
    }
    return out;
}

// The words after a directive ("//@lights ") to the end of its line; none when it is missing.
std::optional<std::istringstream> DirectiveWords(const std::string& source, std::string_view directive) {
    auto at = source.find(directive);
    if (at == std::string::npos) return std::nullopt;
    at += directive.size();
    // When the last line has no newline, find gives npos; npos - at is still more than what is
    // left, and substr stops at the end of the text.
    return std::istringstream(source.substr(at, source.find('\n', at) - at));
}

// "//@vertex _A _B ...": each property sized by its default, packed in order into eight numbers.
std::vector<VertexProperty> ReadVertexProperties(const std::string& source, const std::string& name,
                                                 const std::map<std::string, Default>& defaults) {
    std::vector<VertexProperty> out;
    auto words = DirectiveWords(source, "//@vertex ");
    if (!words) return out;
    std::string property;
    int offset = 0;
    while (*words >> property) {
        VertexProperty p{property, offset, 1, glm::vec4(0.0f)};
        // The count of numbers becomes the size, so it has to be 1 to 4. Otherwise the property
        // keeps one number with a fallback of 0, and the error is logged unless it is _Additive,
        // whose value PackVertexProperties works out.
        if (auto d = defaults.find(property); d != defaults.end() && d->second.count > 0 && d->second.count <= 4) {
            p.fallback = d->second.values[0];
            p.size = int(d->second.count);
        } else if (property != "_Additive") {
            Log::Error("shader {}: the per-vertex property {} has no //@default", name, property);
        }
        // Sizes 4 and 3 bring the offset to 7, so a following property of size 2 would end at 9
        // and is refused. The ones after it are dropped too, even if they would fit; this keeps
        // PackVertexProperties within its eight floats.
        if (offset + p.size > 8) {
            Log::Error("shader {}: the per-vertex properties take more than eight numbers", name);
            break;
        }
        offset += p.size;
        out.push_back(p);
    }
    return out;
}

// The text between the lines "//@displacement" and "//@end", empty when there is none.
std::string ReadDisplacement(const std::string& source) {
    // The newline is part of the marker, so nothing may follow "//@displacement" on its line, not
    // even a space.
    const std::string begin = "//@displacement\n", end = "//@end";
    auto at = source.find(begin);
    if (at == std::string::npos) return {};
    at += begin.size();
    auto stop = source.find(end, at);
    // Without an end marker the section runs to the end of the text.
    return source.substr(at, stop == std::string::npos ? std::string::npos : stop - at);
}

// The names of the uniforms a piece of shader text declares ("uniform float _Speed;").
std::vector<std::string> DeclaredUniforms(const std::string& text) {
    // Splits at white space and takes the second word after "uniform" as the name, cut at ';' or
    // '[': "uniform vec4 _Waves[4];" gives _Waves, as Build also names its array uniforms. It
    // expects one name to a declaration and no precision word before the type.
    std::vector<std::string> names;
    std::istringstream in(text);
    std::string word, type, name;
    while (in >> word)
        if (word == "uniform" && in >> type >> name) names.push_back(name.substr(0, name.find_first_of(";[")));
    return names;
}

// "//@strength _Name [exponent]": the name empty when the line is missing.
DisplacementStrength ReadStrength(const std::string& source, const std::string& name) {
    DisplacementStrength out;
    auto words = DirectiveWords(source, "//@strength ");
    if (!words) return out;
    *words >> out.property;
    // With no number on the line the read fails and the default exponent stays. One outside the
    // range is logged and the default stays as well.
    if (float exponent = 0.0f; *words >> exponent) {
        if (exponent > 0.0f && exponent <= 1.0f)
            out.exponent = exponent;
        else
            Log::Error("shader {}: //@strength: the exponent {} is not within (0, 1]", name, exponent);
    }
    return out;
}

// "//@lights _Lights _Width _Height _Share _Veil" (the last two optional) and
// "//@seethrough KEYWORD", for a variant with these keywords and per-vertex properties.
LightGrid ReadLightGrid(const std::string& source, const std::string& name, const std::vector<std::string>& keywords,
                        const std::vector<VertexProperty>& vertexProperties) {
    LightGrid out;
    if (auto words = DirectiveWords(source, "//@lights ")) {
        std::string share, veil;
        *words >> out.lights >> out.width >> out.height >> share >> veil;
        // The height is the third word, so an empty one means that fewer than three names were
        // given. The shader is then treated as if it had no lights line.
        if (out.height.empty()) {
            Log::Error("shader {}: //@lights names the light array and the view's width and height", name);
            out = {};
        }
        for (const VertexProperty& p : vertexProperties) {
            if (!share.empty() && p.name == share) out.shareSlot = p.offset;
            // The veil is the property's last number, a colour's alpha: four numbers at offset 2
            // give slot 2 + 4 - 1 = 5. The share above takes the first number instead.
            if (!veil.empty() && p.name == veil) out.veilSlot = p.offset + p.size - 1;
        }
        for (const auto& [named, slot] : {std::pair{share, out.shareSlot}, std::pair{veil, out.veilSlot}})
            if (!named.empty() && slot < 0) Log::Error("shader {}: //@lights: {} is no per-vertex property", name, named);
    }
    std::string keyword;
    if (auto words = DirectiveWords(source, "//@seethrough ")) *words >> keyword;
    // Depends on this variant's keywords, so two variants of one source can differ here.
    out.seeThrough = !keyword.empty() && std::find(keywords.begin(), keywords.end(), keyword) != keywords.end();
    return out;
}

// "//@grid N", "//@displaces N": the number, 0 when the line is missing.
float ReadDirective(const std::string& source, const std::string& directive) {
    auto at = source.find(directive);
    if (at == std::string::npos) return 0.0f;
    float n = std::strtof(source.c_str() + at + directive.size(), nullptr);
    // Negative numbers, NaN and text that is no number all end up as 0, which means the same as a
    // missing line.
    return n > 0.0f ? n : 0.0f;
}
} // namespace

// Takes ownership of the GL program, which the destructor deletes.
ShaderProgram::ShaderProgram(unsigned program, std::vector<ShaderUniform> uniforms, float gridCell, float reach,
                             std::vector<VertexProperty> vertexProperties, std::string displacement,
                             std::vector<std::string> displacementUniforms, DisplacementStrength strength,
                             bool blankWhereClear, LightGrid lightGrid)
    : program(program), uniforms(std::move(uniforms)), gridCell(gridCell), reach(reach),
      vertexProperties(std::move(vertexProperties)), displacement(std::move(displacement)),
      displacementUniforms(std::move(displacementUniforms)), strength(std::move(strength)),
      blankWhereClear(blankWhereClear), lightGrid(std::move(lightGrid)) {}

// For an error that goes as intensity * (cell / range)^2, the widest allowed cell goes as range /
// sqrt(intensity). Range 92 and intensity 0.6 give 0.27 * 92 / 0.775, about 32 pixels; four times
// the intensity halves the cell.
float LightGrid::CellFor(float rangePixels, float intensity) {
    // The lower bound keeps a light of intensity 0 from dividing by zero: its cells come out at
    // 270 times the range. A negative intensity counts by its size.
    return 0.27f * rangePixels / std::sqrt(std::max(std::abs(intensity), 1e-6f));
}

// The span points into the material or this program and copies nothing, so it must not outlive
// either, nor a change to the material's properties. A value the material holds is returned even
// when no uniform has that name.
std::span<const glm::vec4> ShaderProgram::ValueOf(const Material& material, std::string_view name) const {
    for (const Material::Property& p : material.Properties())
        if (p.name == name)
            return p.type == Material::PropertyType::VectorArray ? std::span<const glm::vec4>(p.array)
                                                                 : std::span<const glm::vec4>(&p.value, 1);
    for (const ShaderUniform& u : uniforms)
        if (u.name == name) return u.defaults;
    return {};
}

ShaderProgram::~ShaderProgram() {
    // GL calls need a current context. Once it is gone, as may happen at shutdown, there is
    // nothing left to delete through it.
    if (SDL_GL_GetCurrentContext()) glDeleteProgram(program);
}

// A uniform the linker dropped as unused also gives -1, a location that glUniform calls silently
// ignore.
int ShaderProgram::Location(std::string_view name) const {
    for (const ShaderUniform& u : uniforms)
        if (u.name == name) return u.location;
    return -1;
}

// The list is empty in a variant that is not displaced, so there Apply sets all the properties and
// ApplyDisplacement none.
bool ShaderProgram::OfDisplacement(const std::string& name) const {
    for (const std::string& d : displacementUniforms)
        if (d == name) return true;
    return false;
}

// Samplers are left out because Build has already fixed their texture units.
void ShaderProgram::Apply(const Material& material) const {
    for (const ShaderUniform& u : uniforms)
        if (!IsBuiltIn(u.name) && u.type != GL_SAMPLER_2D && !OfDisplacement(u.name)) Set(u, material);
}

// A name declared in the displacement takes its value from the displacing material, even if the
// drawn material has a property of that name.
void ShaderProgram::ApplyDisplacement(const Material& displacing) const {
    for (const ShaderUniform& u : uniforms)
        if (!IsBuiltIn(u.name) && u.type != GL_SAMPLER_2D && OfDisplacement(u.name)) Set(u, displacing);
}

// Fills scratch with four floats per element, from the material or else from the default, then
// narrows it in place to the uniform's own width and uploads it.
void ShaderProgram::Set(const ShaderUniform& u, const Material& material) const {
    // Lookup by name each time: materials hold a handful of properties.
    const Material::Property* found = nullptr;
    for (const Material::Property& p : material.Properties())
        if (p.name == u.name) found = &p;
    // Zeroing first matters: a material array shorter than the uniform leaves zeros in the rest,
    // not the shader's defaults, and nothing stays from the uniform set before.
    scratch.assign(std::size_t(u.arraySize) * 4, 0.0f); // capacity stays after the first frame
    if (found && found->type == Material::PropertyType::VectorArray) {
        for (std::size_t i = 0; i < found->array.size() && i < std::size_t(u.arraySize); ++i)
            for (int k = 0; k < 4; ++k) scratch[i * 4 + std::size_t(k)] = found->array[i][k];
    } else if (found) {
        // A single value given to an array uniform fills its first element; the others stay 0.
        for (int k = 0; k < 4; ++k) scratch[std::size_t(k)] = found->value[k];
    } else {
        for (std::size_t i = 0; i < u.defaults.size() && i < std::size_t(u.arraySize); ++i)
            for (int k = 0; k < 4; ++k) scratch[i * 4 + std::size_t(k)] = u.defaults[i][k];
    }
    // Pack the first `width` components of each element, as the uniform's type wants.
    int width = u.type == GL_FLOAT ? 1 : u.type == GL_FLOAT_VEC2 ? 2 : u.type == GL_FLOAT_VEC3 ? 3 : 4;
    // Packing in place works because the write index never passes the read index. For a vec2
    // array, element 1 moves from floats 4 and 5 to 2 and 3, which have been read or are not
    // needed.
    for (int i = 0; i < u.arraySize; ++i)
        for (int k = 0; k < width; ++k) scratch[std::size_t(i * width + k)] = scratch[std::size_t(i * 4 + k)];
    switch (u.type) {
    case GL_FLOAT: glUniform1fv(u.location, u.arraySize, scratch.data()); break;
    case GL_FLOAT_VEC2: glUniform2fv(u.location, u.arraySize, scratch.data()); break;
    case GL_FLOAT_VEC3: glUniform3fv(u.location, u.arraySize, scratch.data()); break;
    case GL_FLOAT_VEC4: glUniform4fv(u.location, u.arraySize, scratch.data()); break;
    case GL_INT:
    // The float is cut towards zero, so 2.9 becomes 2, and one element is set whatever the array
    // size.
    case GL_BOOL: glUniform1i(u.location, int(scratch[0])); break;
    default: break;
    }
}

// Each property starts from its fallback, takes the material's value if there is one, and goes to
// its offset. With sizes 1 and 4, the second fills numbers 1 to 4: packed[0].yzw and packed[1].x.
void ShaderProgram::PackVertexProperties(const Material& material, glm::vec4 (&packed)[2]) const {
    float numbers[8] = {};
    for (const VertexProperty& p : vertexProperties) {
        glm::vec4 value = p.fallback;
        if (p.name == "_Additive") {
            // Drawn in alpha-blended calls, an additive material adds by an alpha of 0.
            const bool additive = material.blend == BlendMode::Additive && material.Drawn().blend == BlendMode::Alpha;
            value.x = additive ? 1.0f : 0.0f;
        } else {
            // Array properties are passed over, as a vertex carries at most four numbers for a
            // property; the fallback then stays.
            for (const Material::Property& m : material.Properties())
                if (m.name == p.name && m.type != Material::PropertyType::VectorArray) value = m.value;
        }
        for (int k = 0; k < p.size; ++k) numbers[p.offset + k] = value[k];
    }
    packed[0] = {numbers[0], numbers[1], numbers[2], numbers[3]};
    packed[1] = {numbers[4], numbers[5], numbers[6], numbers[7]};
}

} // namespace db

namespace db {

ShaderLibrary::ShaderLibrary(bool es) : es(es) {}

void ShaderLibrary::ReleaseCompiler() {
    if (!builtSinceRelease) return;
    // Cleared before the support check, so a context without the call repeats that check only
    // after further builds.
    builtSinceRelease = false;
#ifndef __EMSCRIPTEN__
    // A desktop context has it from GL 4.1 or with ES 2 compatibility; 3.3 alone may not.
    if (!es && epoxy_gl_version() < 41 && !epoxy_has_gl_extension("GL_ARB_ES2_compatibility")) return;
#endif
    glReleaseShaderCompiler();
#ifdef __GLIBC__
    // What the compiler freed lies amid the heap, of which glibc gives back only the top.
    malloc_trim(0);
#endif
}

// Writes "name|KEYWORD|..." to keyScratch, where it lasts until the next call. The order of the
// keywords counts. Reusing the string spares most lookups an allocation.
void ShaderLibrary::KeyOf(const Material& material) {
    keyScratch.assign(material.ShaderName());
    for (const std::string& k : material.Keywords()) {
        keyScratch += '|';
        keyScratch += k;
    }
}

// A missing file is stored as empty text, so the disk is searched and the error logged once per
// name. The returned reference stays good as the map grows, since std::map does not move its
// entries.
const std::string& ShaderLibrary::Source(const std::string& name) {
    auto src = sources.find(name);
    if (src == sources.end()) {
        std::string file = AssetPaths::Resolve("shaders/" + name + ".glsl");
        std::string text;
        if (std::filesystem::exists(file)) {
            text = ReadTextFile(file);
        } else {
            Log::Error("no shader \"{}\" (looked for {})", name, file);
        }
        src = sources.emplace(name, std::move(text)).first;
    }
    return src->second;
}

const ShaderProgram* ShaderLibrary::For(const Material& material) {
    KeyOf(material);
    auto it = programs.find(keyScratch);
    if (it != programs.end()) return it->second.get();
    const std::string& source = Source(material.ShaderName());
    if (source.empty()) {
        programs.emplace(keyScratch, nullptr);
        return nullptr;
    }
    // Build gets keyScratch by reference, so nothing it calls may run KeyOf before the result is
    // stored.
    return Build(keyScratch, material.ShaderName(), source, material.Keywords());
}

const ShaderProgram* ShaderLibrary::Displaced(const Material& material, const ShaderProgram& displacing) {
    if (displacing.Displacement().empty()) return nullptr;
    KeyOf(material);
    // Displaced variants are told apart by their displacement's program.
    fmt::format_to(std::back_inserter(keyScratch), "|>{}", displacing.Handle());
    auto it = programs.find(keyScratch);
    if (it != programs.end()) return it->second.get();
    const std::string& source = Source(material.ShaderName());
    // A plain text search: the word counts as a hook wherever it stands, even in a comment.
    // Shaders without it get a null entry, which makes the next lookup cheap.
    if (source.find("DISPLACED") == std::string::npos) {
        programs.emplace(keyScratch, nullptr);
        return nullptr;
    }
    return Build(keyScratch, material.ShaderName(), source, material.Keywords(), displacing.Displacement());
}

// The key alone identifies the variant: a second call with the same key returns the first program,
// whatever its source and keywords. Keys share the map with those of material shaders, so they
// must not collide.
const ShaderProgram* ShaderLibrary::FromSource(const std::string& key, const std::string& source,
                                               const std::vector<std::string>& keywords) {
    auto it = programs.find(key);
    if (it != programs.end()) return it->second.get();
    return Build(key, key, source, keywords);
}

const ShaderProgram* ShaderLibrary::Build(const std::string& key, const std::string& name, const std::string& source,
                                          const std::vector<std::string>& keywords, const std::string& displacement) {
    builtSinceRelease = true;
    // GLSL wants #version before anything else, so the header leads both stages. ES also needs the
    // float precision stated, as its fragment stage has no default for it.
    std::string header = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    for (const std::string& k : keywords) header += "#define " + k + "\n";
    std::string log;
    // A displaced variant's vertex stage starts with the displacement it calls.
    std::string moved = displacement.empty() ? std::string() : "#define DISPLACED\n" + displacement;
    unsigned vs = Compile(GL_VERTEX_SHADER,
                          header + moved + "#define VERTEX\n#define main ShaderMain\n#line 1\n" + source + kClippedMain,
                          name, log);
    // Skipped once the vertex stage has failed, so log keeps that first error.
    unsigned fs = vs ? Compile(GL_FRAGMENT_SHADER, header + "#define FRAGMENT\n#line 1\n" + source, name, log) : 0;
    unsigned program = 0;
    if (vs && fs) {
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        // Bindings take effect at the next link, so they must come before glLinkProgram. Fixed
        // numbers let one vertex layout serve all these programs; a name the shader does not use
        // is no error.
        glBindAttribLocation(program, 0, "aPosition");
        glBindAttribLocation(program, 1, "aUV");
        glBindAttribLocation(program, 2, "aColor");
        glBindAttribLocation(program, 3, "aLocal");
        glBindAttribLocation(program, 4, "aInRect");
        glBindAttribLocation(program, 5, "aParams");
        glBindAttribLocation(program, 6, "aMaterial0");
        glBindAttribLocation(program, 7, "aMaterial1");
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            char buffer[4096];
            glGetProgramInfoLog(program, sizeof buffer, nullptr, buffer);
            log = fmt::format("{} (link): {}", name, buffer);
            glDeleteProgram(program);
            program = 0;
        }
    }
    // While attached to a linked program, the stages are only marked for deletion and go when the
    // program does.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!program) {
        Log::Error("shader {}", log);
        programs.emplace(key, nullptr);
        return nullptr;
    }
    // The shader's own defaults come last and win over the displacement's. A displacement's
    // uniform gets its default in displaced variants only if the line stands inside the section,
    // the one part passed on.
    auto defaults = ReadDefaults(displacement + source);
    std::vector<ShaderUniform> uniforms;
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char buffer[256];
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, GLuint(i), sizeof buffer, nullptr, &size, &type, buffer);
        std::string uname = buffer;
        // GL reports an array as "_Lights[0]"; the bare name is what materials, defaults and
        // Location use.
        if (auto bracket = uname.find('['); bracket != std::string::npos) uname.resize(bracket);
        ShaderUniform u{uname, glGetUniformLocation(program, uname.c_str()), type, size, {}};
        if (auto d = defaults.find(uname); d != defaults.end()) u.defaults = d->second.values;
        uniforms.push_back(std::move(u));
    }
    // Samplers have fixed units: the sprite's texture on 0, the screen grab on 1.
    glUseProgram(program);
    // glUniform1i writes to the program in use, hence the bind just before. That bind is not
    // undone, so a lookup that builds a variant changes the current program.
    if (GLint t = glGetUniformLocation(program, "_MainTex"); t >= 0) glUniform1i(t, 0);
    if (GLint g = glGetUniformLocation(program, "_GrabTexture"); g >= 0) glUniform1i(g, 1);
    auto vertexProperties = ReadVertexProperties(source, name, defaults);
    auto lightGrid = ReadLightGrid(source, name, keywords, vertexProperties);
    // ReadLightGrid has to run before vertexProperties is moved from here. ReadDisplacement takes
    // the section this shader offers to others, while DeclaredUniforms reads the one this variant
    // was built with.
    auto made = std::make_unique<ShaderProgram>(program, std::move(uniforms), ReadDirective(source, "//@grid "),
                                             ReadDirective(source, "//@displaces "), std::move(vertexProperties),
                                             ReadDisplacement(source), DeclaredUniforms(displacement),
                                             ReadStrength(source, name),
                                             source.find("//@blankwhereclear") != std::string::npos,
                                             std::move(lightGrid));
    // The map holds the program by unique_ptr and no entry is removed, so the returned pointer
    // stays valid as long as the library.
    return programs.emplace(key, std::move(made)).first->second.get();
}

} // namespace db
