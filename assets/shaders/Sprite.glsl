// Unlit sprites, particles, lines and glows: the texture times the vertex colour, scaled
// by the player's brightness and veiled by the water colour ("_OverlayColor", its alpha
// is how much of the water shows). Colours are premultiplied; additive glows use the same
// shader with an additive material.
//@default _GlobalBrightness 1
//@default _OverlayColor 0 0 0 0

#ifdef VERTEX
uniform mat4 _ViewProjection;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = _ViewProjection * vec4(aPosition, 0.0, 1.0);
}
#endif

#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform float _GlobalBrightness;
uniform vec4 _OverlayColor;
in vec2 vUV;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;

// Half a step of 8-bit noise hides the bands that soft gradients leave in dark water.
float Dither() {
    return (fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453) - 0.5) / 255.0;
}

void main() {
    vec4 c = texture(_MainTex, vUV) * vec4(vColor.rgb * vColor.a, vColor.a);
    c.rgb *= _GlobalBrightness;
    c.rgb = mix(c.rgb, _OverlayColor.rgb * c.a, clamp(_OverlayColor.a, 0.0, 1.0));
    c.rgb += Dither() * c.a;
    fragColor = c;
}
#endif
