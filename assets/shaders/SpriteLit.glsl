// Sprites lit by the game's point lights. "_Lights" holds 8 packed lights (16 with the
// keyword MANYLIGHTS): xy the light's position in the viewport (0..1), z its range in world
// units, w its intensity; empty slots sit far away at x = -1000. "_NormalizedScreenWidth"
// and "_NormalizedScreenHeight" are a fifth of the view's half width and half height in
// world units, which turns viewport offsets back into world distances. The light a pixel
// gets is the ambient level plus each light's soft fall-off, capped at "_MaxLight".
// "_LitFactor" adds light of the sprite's own (a frog turning poisonous glows), "_Flash"
// whitens it for a lightning flash, "_GlobalBrightness" and "_OverlayColor" as in Sprite.
// Each sprite's own values come with its vertices, so that bodies share one material (and
// its lights) and batch: aParams.x how see-through a TRANSLUCENT body is, aParams.y a flash
// of its own (added to "_Flash"). So do its material's veil, ambient level and "_Lighting"
// (1 lit, 0 unlit: a glow shows its own colour), and whether it is additive (drawn as
// premultiplied colour with alpha 0, which the alpha blend adds): materials that differ in
// those alone draw with one material's program and lights (Material::DrawsWith), so that a
// jellyfish's glow, body and head are one draw call however the creatures overlap.
// TRANSLUCENT: the body grows see-through by aParams.x, most in its hollow (aLocal is given
// in the hollow's frame: its centre at 0, its half size 1) and towards the middle of the
// sprite's rectangle (aInRect).
// SURFACE: above the water line ("_SurfaceHeight", its viewport height) sprites are in
// daylight: unlit and unveiled.
//
// Light, veil, flash and see-through all change slowly across a sprite (the smallest light
// is over a hundred pixels wide), so they are worked out per vertex of a grid of 32-pixel
// cells (finer on small sprites, which carry lights of their own) and the pixel work is the
// texture times a colour plus an offset, as in Sprite, and a half-step dither against
// banding in the dark. Only the water line is found per pixel. Veil and flash are the same
// all over a sprite, so only the lights and the see-through need the grid: a sprite no light
// reaches (or a glow, which the lights leave as it is) and that is not see-through is drawn
// without one, and wide lights' soft spots on wider cells, as are lights seen through a veil
// (a far layer in the fog shows a sixth of its light, and so a sixth of the error).
//@grid 32
//@lights _Lights _NormalizedScreenWidth _NormalizedScreenHeight _Lighting _OverlayColor
//@seethrough TRANSLUCENT
//@vertex _OverlayColor _Ambient _Lighting _Additive
//@blankwhereclear
//@default _GlobalBrightness 1
//@default _OverlayColor 0 0 0 0
//@default _MaxLight 4
//@default _Ambient 0.3
//@default _Lighting 1
//@default _LitFactor 0
//@default _Flash 0
//@default _NormalizedScreenWidth 0.5625
//@default _NormalizedScreenHeight 1
//@default _Lights -1000 0 0 0 -1000 0 0 0 -1000 0 0 0 -1000 0 0 0 -1000 0 0 0 -1000 0 0 0 -1000 0 0 0 -1000 0 0 0 -1000 0 0 0 -1000 0 0 0 -1000 0 0 0 -1000 0 0 0 -1000 0 0 0 -1000 0 0 0 -1000 0 0 0 -1000 0 0 0
//@default _SurfaceHeight 2

// The view is flat (w is 1 at every vertex), so the values need no perspective correction:
// llvmpipe interpolates them with fewer steps per block of pixels without it. GLSL ES has
// no such qualifier.
#ifdef GL_ES
#define FLAT_VIEW
#else
#define FLAT_VIEW noperspective
#endif

#ifdef VERTEX
#ifdef MANYLIGHTS
#define LIGHT_COUNT 16
#else
#define LIGHT_COUNT 8
#endif
uniform mat4 _ViewProjection;
uniform vec4 _Lights[LIGHT_COUNT];
uniform float _MaxLight;
uniform float _NormalizedScreenWidth;
uniform float _NormalizedScreenHeight;
uniform float _GlobalBrightness;
uniform float _LitFactor;
uniform float _Flash;
uniform vec4 _ScreenParams;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec2 aInRect;
layout(location = 5) in vec2 aParams;
layout(location = 6) in vec4 aMaterial0; // _OverlayColor
layout(location = 7) in vec4 aMaterial1; // _Ambient, _Lighting, _Additive
FLAT_VIEW out vec2 vUV;
FLAT_VIEW out vec4 vScale;  // times the texel
FLAT_VIEW out vec3 vOffset; // times the texel's alpha: the veil (and the flash)
FLAT_VIEW out float vDither; // the dither's phase: linear in the pixel's position, so interpolated exactly
#ifdef SURFACE
FLAT_VIEW out vec3 vDay;    // times the texel above the water line
FLAT_VIEW out vec3 vFlash;  // times the texel's alpha, above and below
#endif

float LightAt(vec2 viewport) {
    // Viewport units to world units: the view is 10 × the normalised half sizes across.
    vec2 toWorld = 10.0 * vec2(_NormalizedScreenWidth, _NormalizedScreenHeight);
    vec2 here = viewport * toWorld;
    float light = aMaterial1.x + _LitFactor;
    for (int i = 0; i < LIGHT_COUNT; ++i) {
        vec4 l = _Lights[i];
        // The distance in ranges, squared: no root, and no division per vertex. A light of no
        // range (the empty slots) reaches no vertex.
        vec2 apart = here - l.xy * toWorld;
        float d2 = dot(apart, apart) / max(l.z * l.z, 1e-12);
        // Smooth to zero at the range, no hard rim; squared for a soft glow core.
        float f = max(1.0 - d2, 0.0);
        light += l.w * f * f;
    }
    return min(light, _MaxLight);
}

void main() {
    vUV = aUV;
    gl_Position = _ViewProjection * vec4(aPosition, 0.0, 1.0);
#ifdef DISPLACED
    // Moved as the full-view distortion drawn over it moves the picture (see Shader.h).
    gl_Position = Displaced(aPosition, _ViewProjection);
#endif
    vec4 albedo = vec4(aColor.rgb * aColor.a, aColor.a);
#ifdef TRANSLUCENT
    float hollow = 1.0 - smoothstep(0.6, 1.0, length(aLocal));
    float middle = 1.0 - smoothstep(0.0, 0.7, length(aInRect - 0.5) * 2.0);
    float see = clamp(aParams.x, 0.0, 1.0) * clamp(0.35 + 0.45 * middle + 0.5 * hollow, 0.0, 0.92);
    albedo *= 1.0 - see;
#endif
    vec2 viewport = gl_Position.xy / gl_Position.w * 0.5 + 0.5;
    // Worked out here rather than from gl_FragCoord per pixel: under llvmpipe the pixel's
    // position cost more than the dither's own arithmetic.
    vDither = dot(viewport * _ScreenParams.xy, vec2(0.06711056, 0.00583715));
    vec4 overlay = aMaterial0;
    float veil = clamp(overlay.a, 0.0, 1.0);
    float light = mix(1.0, LightAt(viewport), aMaterial1.y);
    vScale = vec4(albedo.rgb * (light * _GlobalBrightness * (1.0 - veil)), albedo.a * (1.0 - aMaterial1.z));
    vec3 flash = vec3(0.85, 0.92, 1.0) * (albedo.a * max(_Flash + aParams.y, 0.0) * 0.5);
#ifdef SURFACE
    vOffset = overlay.rgb * (veil * albedo.a);
    vDay = albedo.rgb * _GlobalBrightness;
    vFlash = flash;
#else
    vOffset = overlay.rgb * (veil * albedo.a) + flash;
#endif
}
#endif

#ifdef FRAGMENT
uniform sampler2D _MainTex;
#ifdef SURFACE
uniform vec4 _ScreenParams;
uniform float _SurfaceHeight;
#endif
FLAT_VIEW in vec2 vUV;
FLAT_VIEW in vec4 vScale;
FLAT_VIEW in vec3 vOffset;
FLAT_VIEW in float vDither;
#ifdef SURFACE
FLAT_VIEW in vec3 vDay;
FLAT_VIEW in vec3 vFlash;
#endif
layout(location = 0) out vec4 fragColor;

float Dither() {
    // Interleaved gradient noise: cheap, and even enough not to show a pattern.
    return (fract(52.9829189 * fract(vDither)) - 0.5) / 255.0;
}

void main() {
    vec4 t = texture(_MainTex, vUV);
    vec3 lit = t.rgb * vScale.rgb + t.a * vOffset;
#ifdef SURFACE
    float air = smoothstep(_SurfaceHeight - 0.002, _SurfaceHeight + 0.002, gl_FragCoord.y * _ScreenParams.w);
    lit = mix(lit, t.rgb * vDay, air) + t.a * vFlash;
#endif
    float a = t.a * vScale.a;
    fragColor = vec4(lit + Dither() * a, a);
}
#endif
