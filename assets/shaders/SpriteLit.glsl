// Sprites lit by the game's point lights. "_Lights" holds 8 packed lights (16 with the
// keyword MANYLIGHTS): xy the light's position in the viewport (0..1), z its range in world
// units, w its intensity; empty slots sit far away at x = -1000. "_NormalizedScreenWidth"
// and "_NormalizedScreenHeight" are a fifth of the view's half width and half height in
// world units, which turns viewport offsets back into world distances. The light a pixel
// gets is the ambient level plus each light's soft fall-off, capped at "_MaxLight".
// "_LitFactor" adds light of the sprite's own (a frog turning poisonous glows), "_Flash"
// whitens it for a lightning flash, "_GlobalBrightness" and "_OverlayColor" as in Sprite.
// TRANSLUCENT: the body grows see-through by "_EffectAmount", most in the hollow whose
// centre and half size "_Center" gives (turned a quarter, as the game packs it) and towards
// the middle of the sprite's rectangle "_Rect" in its texture.
// SURFACE: above the water line ("_SurfaceHeight", its viewport height) sprites are in
// daylight: unlit and unveiled.
//@default _GlobalBrightness 1
//@default _OverlayColor 0 0 0 0
//@default _MaxLight 4
//@default _Ambient 0.3
//@default _LitFactor 0
//@default _Flash 0
//@default _NormalizedScreenWidth 0.5625
//@default _NormalizedScreenHeight 1
//@default _Lights -1000 0 0 0 -1000 0 0 0 -1000 0 0 0 -1000 0 0 0 -1000 0 0 0 -1000 0 0 0 -1000 0 0 0 -1000 0 0 0 -1000 0 0 0 -1000 0 0 0 -1000 0 0 0 -1000 0 0 0 -1000 0 0 0 -1000 0 0 0 -1000 0 0 0 -1000 0 0 0
//@default _EffectAmount 0
//@default _Center 0 0 0 0
//@default _Rect 0 0 1 1
//@default _SurfaceHeight 2

#ifdef VERTEX
uniform mat4 _ViewProjection;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
out vec2 vUV;
out vec4 vColor;
out vec2 vLocal;
void main() {
    vUV = aUV;
    vColor = aColor;
    vLocal = aLocal;
    gl_Position = _ViewProjection * vec4(aPosition, 0.0, 1.0);
}
#endif

#ifdef FRAGMENT
#ifdef MANYLIGHTS
#define LIGHT_COUNT 16
#else
#define LIGHT_COUNT 8
#endif
uniform sampler2D _MainTex;
uniform vec4 _ScreenParams;
uniform vec4 _Lights[LIGHT_COUNT];
uniform float _MaxLight;
uniform float _Ambient;
uniform float _NormalizedScreenWidth;
uniform float _NormalizedScreenHeight;
uniform float _GlobalBrightness;
uniform vec4 _OverlayColor;
uniform float _LitFactor;
uniform float _Flash;
#ifdef TRANSLUCENT
uniform float _EffectAmount;
uniform vec4 _Center;
uniform vec4 _Rect;
#endif
#ifdef SURFACE
uniform float _SurfaceHeight;
#endif
in vec2 vUV;
in vec4 vColor;
in vec2 vLocal;
layout(location = 0) out vec4 fragColor;

float Dither() {
    // Interleaved gradient noise: cheap, and even enough not to show a pattern.
    return (fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715)))) - 0.5) / 255.0;
}

float LightAt(vec2 viewport) {
    // Viewport units to world units: the view is 10 × the normalised half sizes across.
    vec2 toWorld = 10.0 * vec2(_NormalizedScreenWidth, _NormalizedScreenHeight);
    float light = _Ambient + _LitFactor;
    for (int i = 0; i < LIGHT_COUNT; ++i) {
        vec4 l = _Lights[i];
        if (l.z <= 0.0) continue;
        float d = length((viewport - l.xy) * toWorld) / l.z;
        // Smooth to zero at the range, no hard rim; squared for a soft glow core.
        float f = clamp(1.0 - d * d, 0.0, 1.0);
        light += l.w * f * f;
    }
    return min(light, _MaxLight);
}

void main() {
    vec4 albedo = texture(_MainTex, vUV) * vec4(vColor.rgb * vColor.a, vColor.a);
#ifdef TRANSLUCENT
    vec2 inRect = (vUV - _Rect.xy) / max(_Rect.zw - _Rect.xy, vec2(1e-5));
    vec2 hollowCentre = vec2(-_Center.y, _Center.x);
    vec2 hollowExtent = max(vec2(_Center.w, _Center.z), vec2(1e-3));
    float hollow = 1.0 - smoothstep(0.6, 1.0, length((vLocal - hollowCentre) / hollowExtent));
    float middle = 1.0 - smoothstep(0.0, 0.7, length(inRect - 0.5) * 2.0);
    float see = clamp(_EffectAmount, 0.0, 1.0) * clamp(0.35 + 0.45 * middle + 0.5 * hollow, 0.0, 0.92);
    albedo *= 1.0 - see;
#endif
    vec2 viewport = gl_FragCoord.xy * _ScreenParams.zw;
    vec3 lit = albedo.rgb * LightAt(viewport) * _GlobalBrightness;
    lit = mix(lit, _OverlayColor.rgb * albedo.a, clamp(_OverlayColor.a, 0.0, 1.0));
#ifdef SURFACE
    float air = smoothstep(_SurfaceHeight - 0.002, _SurfaceHeight + 0.002, viewport.y);
    lit = mix(lit, albedo.rgb * _GlobalBrightness, air);
#endif
    lit += vec3(0.85, 0.92, 1.0) * albedo.a * max(_Flash, 0.0) * 0.5;
    fragColor = vec4(lit + Dither() * albedo.a, albedo.a);
}
#endif
