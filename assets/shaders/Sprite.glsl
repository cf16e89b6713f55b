// Unlit sprites, particles, lines and glows: the texture times the vertex colour, scaled
// by the player's brightness and veiled by the water colour ("_OverlayColor", its alpha
// is how much of the water shows). Colours are premultiplied; additive glows use the same
// shader with an additive material. The veil is read only with the keyword FOG. Brightness
// and veil are uniform per material, so they fold into a factor and an offset per vertex and
// the pixel work stays a multiply (and an add): most of the screen is drawn with this shader.
//@blankwhereclear
//@default _GlobalBrightness 1
//@default _OverlayColor 0 0 0 0

#ifdef VERTEX
uniform mat4 _ViewProjection;
uniform float _GlobalBrightness;
#ifdef FOG
uniform vec4 _OverlayColor;
#endif
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
out vec2 vUV;
out vec4 vScale; // times the texel
#ifdef FOG
out vec3 vOffset; // times the texel's alpha
#endif
void main() {
    vUV = aUV;
#ifdef FOG
    float veil = clamp(_OverlayColor.a, 0.0, 1.0);
    vOffset = _OverlayColor.rgb * veil * aColor.a;
#else
    float veil = 0.0;
#endif
    vScale = vec4(aColor.rgb * aColor.a * _GlobalBrightness * (1.0 - veil), aColor.a);
    gl_Position = _ViewProjection * vec4(aPosition, 0.0, 1.0);
#ifdef DISPLACED
    // Moved as the full-view distortion drawn over it moves the picture (see Shader.h).
    gl_Position = Displaced(aPosition, _ViewProjection);
#endif
}
#endif

#ifdef FRAGMENT
uniform sampler2D _MainTex;
in vec2 vUV;
in vec4 vScale;
#ifdef FOG
in vec3 vOffset;
#endif
layout(location = 0) out vec4 fragColor;

void main() {
    vec4 t = texture(_MainTex, vUV);
#ifdef FOG
    fragColor = t * vScale + vec4(t.a * vOffset, 0.0);
#else
    fragColor = t * vScale;
#endif
}
#endif
