#pragma once
// GL programs made from assets/shaders/<name>.glsl. One file holds both stages between
// "#ifdef VERTEX" and "#ifdef FRAGMENT"; the loader prepends the version line (GLSL 3.30
// core, or 3.00 ES on GLES) and a #define per enabled keyword, so each keyword set is its
// own variant, compiled on first use. Lines "//@default _Name v..." give a property's
// value when a material does not set it. A line "//@grid N" asks for quads to be drawn as
// grids of cells about N pixels wide (and at least six a side while cells stay 8 pixels or
// more), for shaders that work per vertex what varies smoothly over a sprite (light,
// distortion). A line "//@displaces F" says that a screen-grabbing shader only moves the
// picture, by at most F times the target's longer side: where nothing was drawn within that
// reach the plain background stays as it is, so the renderer leaves those cells out. A line
// "//@vertex _Name ..." lists properties the shader takes per vertex rather than as
// uniforms: each item's vertices carry its own material's values (or the default, whose
// count of numbers gives the property's size), packed in order into the attributes
// aMaterial0 and aMaterial1 (eight numbers), so that materials differing only in them can
// draw in one call (Material::DrawsWith). The name "_Additive" is the renderer's: 1 for an
// additive material drawn in alpha-blended calls (it must then give alpha 0, so that the
// blend adds its premultiplied colour), else 0.
// A grab shader that only moves the picture may hold its displacement between the lines
// "//@displacement" and "//@end": uniforms and a function
// `vec4 Displaced(vec2 world, mat4 viewProjection)` giving the clip position where a point of
// the world shows once the picture is moved. Other shaders that call it under "#ifdef
// DISPLACED" have a variant drawing their geometry moved that way (ShaderLibrary::Displaced):
// the same picture as drawing and then moving it, without reading anything back. A line
// "//@strength _Name [exponent]" names the float property that scales the movement (1 is
// full strength, for which "//@grid" is meant): weaker movement is drawn on cells wider as
// strength^-exponent, for the same error. The exponent is 0.5 where that error grows with the
// square of the cell (the default), more (up to 1) where the shortest waves span only a few
// cells at the widths in use, as the error over a cell cannot outgrow a wave's own height. A line
// "//@blankwhereclear" says the shader draws nothing where its (premultiplied) texture is
// clear: grid cells that read only clear texels are left out.
// A line "//@lights _Lights _Width _Height _Share" says that what the grid is for varies only
// near point lights: the array holds them packed as (viewport x, y, range in world units,
// intensity), the view being ten times the two floats wide and high in world units, and the
// per-vertex property _Share (optional) how much they count (0: not at all). A quad no light
// reaches then needs no grid of its own, and one reached only by wide lights gets wider
// cells (see LightGrid); spots narrower than the finest cells ask for none. A line
// "//@seethrough KEYWORD" says that with the keyword, quads whose first parameter
// (Vertex::params.x, 0 to 1) is not 0 vary over themselves too, by that amount: the whole
// grid at 1, wider cells below.
// The loader ends every vertex stage by scaling gl_Position.xy by the renderer's
// "_ClipScale": the renderer draws with a viewport wider than its target (a guard band, so
// that the driver need not clip what only reaches a little out of view), and a shader's own
// clip position, which the lights and the dither read, stays the view's.
// Needs a current GL context.
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace db {

class Material;

// What the values a "//@grid" shader works out per vertex vary with (see "//@lights").
struct LightGrid {
    std::string lights; // the uniform array of packed lights; empty: they vary everywhere alike
    std::string width, height;
    int shareSlot = -1;      // among the eight per-vertex numbers, or -1: the lights count fully
    // The per-vertex number that veils what the lights show (an overlay's alpha: the light
    // is seen through 1 - veil), or -1.
    int veilSlot = -1;
    bool seeThrough = false; // quads whose params.x is not 0 vary over themselves by it
    // A light of this range in pixels and this intensity is drawn on cells at most this wide:
    // the error of drawing its fall-off straight across a cell grows with the square of the
    // cell over the range, and with the intensity; 32-pixel cells on the game's usual lights
    // (92 pixels, 0.6) set the error allowed.
    static float CellFor(float rangePixels, float intensity);
};

// The property that scales a displacement, and how its cells widen as it weakens.
struct DisplacementStrength {
    std::string property;
    float exponent = 0.5f;
};

// A property taken per vertex: where it goes among the eight packed numbers, and how many.
struct VertexProperty {
    std::string name;
    int offset = 0;
    int size = 1;
    glm::vec4 fallback{0.0f};
};

struct ShaderUniform {
    std::string name;
    int location = -1;
    unsigned type = 0;
    int arraySize = 1;
    std::vector<glm::vec4> defaults;
};

class ShaderProgram {
public:
    ShaderProgram(unsigned program, std::vector<ShaderUniform> uniforms, float gridCell = 0.0f, float reach = 0.0f,
                  std::vector<VertexProperty> vertexProperties = {}, std::string displacement = {},
                  std::vector<std::string> displacementUniforms = {}, DisplacementStrength strength = {},
                  bool blankWhereClear = false, LightGrid lightGrid = {});
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    unsigned Handle() const { return program; }
    // The cell size in pixels of the grids quads are drawn as; 0 draws them as they are.
    float GridCell() const { return gridCell; }
    // How far a grab-reading shader moves the picture, as a share of the target's longer
    // side; 0 when it does not say.
    float Displaces() const { return reach; }
    // The shader's displacement section ("//@displacement" to "//@end"), empty when it has none.
    const std::string& Displacement() const { return displacement; }
    // What scales the displacement ("//@strength"); its property empty when it does not say.
    const DisplacementStrength& Strength() const { return strength; }
    // The shader draws nothing where its texture's alpha is 0 ("//@blankwhereclear").
    bool BlankWhereClear() const { return blankWhereClear; }
    // What the grid's values vary with ("//@lights", "//@seethrough").
    const LightGrid& Lights() const { return lightGrid; }
    // A property's value as the program sets it: the material's, or the shader's default
    // when the material does not hold it; element by element (a float is x), empty when the
    // program has no such uniform.
    std::span<const glm::vec4> ValueOf(const Material& material, std::string_view name) const;
    // The location of a built-in uniform (_ViewProjection, _MainTex...), or -1.
    int Location(std::string_view name) const;
    // Sets every property uniform from the material, or from the shader's default; in a
    // displaced variant, all but those of the displacement.
    void Apply(const Material& material) const;
    // True when the shader takes properties per vertex.
    bool TakesVertexProperties() const { return !vertexProperties.empty(); }
    // The material's values of the properties taken per vertex, packed as the vertices carry them.
    void PackVertexProperties(const Material& material, glm::vec4 (&packed)[2]) const;
    // Sets the uniforms of a displaced variant's displacement from the displacing material.
    void ApplyDisplacement(const Material& displacing) const;

private:
    void Set(const ShaderUniform& u, const Material& material) const;
    bool OfDisplacement(const std::string& name) const;

    unsigned program;
    std::vector<ShaderUniform> uniforms;
    float gridCell;
    float reach;
    std::vector<VertexProperty> vertexProperties;
    std::string displacement;
    std::vector<std::string> displacementUniforms;
    DisplacementStrength strength;
    bool blankWhereClear;
    LightGrid lightGrid;
    mutable std::vector<float> scratch;
};

class ShaderLibrary {
public:
    explicit ShaderLibrary(bool es);
    // The variant for the material's shader and keywords; nullptr (logged once) when the
    // file is missing or does not compile.
    const ShaderProgram* For(const Material& material);
    // The variant of the material's shader whose geometry is moved by the displacement of
    // `displacing` (see above); nullptr when the shader has no DISPLACED hook or the variant
    // does not compile, or `displacing` has no displacement.
    const ShaderProgram* Displaced(const Material& material, const ShaderProgram& displacing);
    // A variant by name from source text (built-in shaders, tests).
    const ShaderProgram* FromSource(const std::string& key, const std::string& source,
                                    const std::vector<std::string>& keywords);
    // Once programs were built since the last call, lets GL free its compiler's own state
    // (in Mesa the GLSL built-in functions, 6.6 MB) and hands the freed memory back to the
    // system; the next build makes that state again, a few milliseconds. For the end of a
    // frame: programs are built in bursts, at the first draws of a kind.
    void ReleaseCompiler();

private:
    const ShaderProgram* Build(const std::string& key, const std::string& name, const std::string& source,
                               const std::vector<std::string>& keywords, const std::string& displacement = {});
    // The material's shader's text (read on first use); empty when it cannot be had.
    const std::string& Source(const std::string& name);
    void KeyOf(const Material& material);
    bool es;
    bool builtSinceRelease = false;
    std::map<std::string, std::unique_ptr<ShaderProgram>, std::less<>> programs;
    std::map<std::string, std::string, std::less<>> sources;
    std::string keyScratch;
};

} // namespace db
