// The underwater distortion: what has been drawn so far ("_GrabTexture") is sampled a
// little off each pixel's own position, the offset a sum of slow crossing waves. "_BumpAmt"
// is the strength (0.1 calm, 1 when the swimmer drowns), "_Speed" how fast the waves run,
// "_BumpOffset" (0..1) scrolls them. The sprite's alpha fades the effect out at its edges;
// with the keyword SOLID the sprite is a plain square (the view-wide wobbler) and only the
// colour's alpha counts, which saves a texture read per pixel.
// It moves the picture by at most 0.015 of the view (at full strength), so the renderer may
// leave it out where only the plain background lies within that reach.
// A plain square over the whole view is not drawn at all: what lies under it is drawn moved
// instead, through the displacement below in the sprite shaders' vertex stage, which gives
// the same picture without copying and reading it back (a full-view pass of filtered reads
// costs about as much as all the sprites under it).
// The shortest wave is some eighty pixels long, so the offset is worked out per vertex of a
// grid of 16-pixel cells at full strength (at most a pixel and a half off when drowning, at
// 1280x720), wider cells when calmer, for the same error: as the strength to the power of
// -2/3 rather than -1/2, since on the wider cells the shortest waves span only a few cells
// and their part of the error stops growing (74-pixel cells when calm, 1.5 pixels off at
// most, where cells of 51 pixels were 0.9 off); the grab's pixel work is two texture reads.
//@grid 16
//@displaces 0.016
//@strength _BumpAmt 0.667

//@displacement
//@default _BumpAmt 0.1
//@default _Speed 0.15
//@default _BumpOffset 0
uniform float _Time;
uniform float _BumpAmt;
uniform float _Speed;
uniform float _BumpOffset;
// Where a pixel at world position p reads the picture, as an offset in the view's units.
vec2 WobbleOffset(vec2 p) {
    float t = _Time * _Speed * 6.2831853 + _BumpOffset * 6.2831853;
    vec2 offset = vec2(sin(p.y * 1.7 + t * 3.0) + 0.5 * sin(p.y * 3.9 - p.x * 1.3 + t * 5.0),
                       cos(p.x * 1.9 - t * 2.0) + 0.5 * sin(p.x * 4.3 + p.y * 1.1 + t * 4.0));
    // At 1 the picture moves by up to about a hundredth and a half of the view.
    return offset * (_BumpAmt * 0.01);
}
// Where the point at world position p shows once the picture is moved: the pixel that reads
// it lies back by the offset found there, which two steps find (the offset changes slowly).
vec4 Displaced(vec2 p, mat4 viewProjection) {
    vec4 clip = viewProjection * vec4(p, 0.0, 1.0);
    mat2 viewToWorld = inverse(mat2(viewProjection)) * 2.0;
    vec2 back = WobbleOffset(p);
    back = WobbleOffset(p - viewToWorld * back);
    clip.xy -= 2.0 * back * clip.w;
    return clip;
}
//@end

#ifdef VERTEX
uniform mat4 _ViewProjection;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
out vec2 vUV;
out float vAlpha;
out vec2 vScreen; // the grab's coordinates of this point
out vec2 vOffset; // where to read instead, at full mask
void main() {
    vUV = aUV;
    vAlpha = aColor.a;
    gl_Position = _ViewProjection * vec4(aPosition, 0.0, 1.0);
    vScreen = gl_Position.xy / gl_Position.w * 0.5 + 0.5;
    vOffset = WobbleOffset(aPosition);
}
#endif

#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _GrabTexture;
in vec2 vUV;
in float vAlpha;
in vec2 vScreen;
in vec2 vOffset;
layout(location = 0) out vec4 fragColor;

void main() {
#ifdef SOLID
    float mask = vAlpha;
#else
    float mask = texture(_MainTex, vUV).a * vAlpha;
#endif
    // The grab clamps to its edges, so reading past them repeats the border.
    vec4 behind = texture(_GrabTexture, vScreen + vOffset * mask);
    fragColor = vec4(behind.rgb, 1.0) * mask;
}
#endif
