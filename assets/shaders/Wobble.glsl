// The underwater distortion: what has been drawn so far ("_GrabTexture") is sampled a
// little off each pixel's own position, the offset a sum of slow crossing waves. "_BumpAmt"
// is the strength (0.1 calm, 1 when the swimmer drowns), "_Speed" how fast the waves run,
// "_BumpOffset" (0..1) scrolls them. The sprite's alpha fades the effect out at its edges.
//@default _BumpAmt 0.1
//@default _Speed 0.15
//@default _BumpOffset 0
//@default _GlobalBrightness 1

#ifdef VERTEX
uniform mat4 _ViewProjection;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
out vec2 vUV;
out vec4 vColor;
out vec2 vWorld;
void main() {
    vUV = aUV;
    vColor = aColor;
    vWorld = aPosition;
    gl_Position = _ViewProjection * vec4(aPosition, 0.0, 1.0);
}
#endif

#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _GrabTexture;
uniform vec4 _ScreenParams;
uniform float _Time;
uniform float _BumpAmt;
uniform float _Speed;
uniform float _BumpOffset;
in vec2 vUV;
in vec4 vColor;
in vec2 vWorld;
layout(location = 0) out vec4 fragColor;

void main() {
    float mask = texture(_MainTex, vUV).a * vColor.a;
    float t = _Time * _Speed * 6.2831853 + _BumpOffset * 6.2831853;
    vec2 p = vWorld;
    vec2 offset = vec2(sin(p.y * 1.7 + t * 3.0) + 0.5 * sin(p.y * 3.9 - p.x * 1.3 + t * 5.0),
                       cos(p.x * 1.9 - t * 2.0) + 0.5 * sin(p.x * 4.3 + p.y * 1.1 + t * 4.0));
    // At 1 the picture moves by up to about a hundredth and a half of the view.
    vec2 uv = gl_FragCoord.xy * _ScreenParams.zw + offset * (_BumpAmt * 0.01 * mask);
    vec4 behind = texture(_GrabTexture, clamp(uv, vec2(0.0), vec2(1.0)));
    fragColor = vec4(behind.rgb, 1.0) * mask;
}
#endif
