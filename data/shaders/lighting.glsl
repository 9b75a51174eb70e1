// Shared forward lighting: a handful of lights per object, ambient from the scene, a lightmap or
// the light probes, exponential fog. The SWITCH_ parts are compiled out of the draws that do not
// use them (the renderer defines each to 0 or 1). LIGHTS_FIXED (with the counts by type) is 1
// in programs made for one mix of lights.
uniform vec3 _CameraPos;
uniform vec4 _Ambient;
uniform vec4 _FogColor;
uniform vec4 _FogParams;  // density, mode (0 off, 1 linear, 2 exp, 3 exp2), linear start, linear end
uniform int _LightCount;
uniform vec4 _LightPos[4];     // xyz position, w type (0 spot, 1 directional, 2 point)
uniform vec4 _LightDir[4];     // xyz direction the light shines along
uniform vec4 _LightColor[4];   // rgb colour x intensity
uniform vec4 _LightParams[4];  // range, cos outer half angle, cos inner half angle
uniform float _UseLightmap;
uniform sampler2D _Lightmap;
uniform float _UseProbes;
uniform vec3 _SH[9];

vec3 EvaluateProbes(vec3 n) {
    vec3 c = _SH[0] * 0.282095;
    c += _SH[1] * (0.488603 * n.y * 0.6666667);
    c += _SH[2] * (0.488603 * n.z * 0.6666667);
    c += _SH[3] * (0.488603 * n.x * 0.6666667);
    c += _SH[4] * (1.092548 * n.x * n.y * 0.25);
    c += _SH[5] * (1.092548 * n.y * n.z * 0.25);
    c += _SH[6] * (0.315392 * (3.0 * n.z * n.z - 1.0) * 0.25);
    c += _SH[7] * (1.092548 * n.x * n.z * 0.25);
    c += _SH[8] * (0.546274 * (n.x * n.x - n.y * n.y) * 0.25);
    return max(c, vec3(0.0));
}

vec3 IndirectLight(vec3 n, vec2 lightmapUV) {
#if SWITCH_LIGHTMAP
    if (_UseLightmap > 0.5) return texture(_Lightmap, lightmapUV).rgb;
#endif
#if SWITCH_PROBES
    if (_UseProbes > 0.5) return EvaluateProbes(n);
#endif
    return _Ambient.rgb;
}

// One light's share. `directional` and `spot` are constants where the light mix is fixed, so
// the tests of the type compile away.
void AddLight(int i, bool directional, bool spot, vec3 worldPos, vec3 n, vec3 v, float gloss, float shininess,
              inout vec3 diffuse, inout vec3 specular) {
    vec3 l;
    float att = 1.0;
    if (directional) {
        l = -_LightDir[i].xyz;
    } else {
        vec3 d = _LightPos[i].xyz - worldPos;
        float dist = length(d);
        l = d / max(dist, 1e-4);
        float x = dist / max(_LightParams[i].x, 1e-4);
        float fade = clamp(1.0 - x * x, 0.0, 1.0);
        att = fade * fade / (1.0 + 4.0 * x * x);
#if SWITCH_SPOT
        if (spot) {
            float cd = dot(-l, _LightDir[i].xyz);
            att *= smoothstep(_LightParams[i].y, _LightParams[i].z, cd);
        }
#endif
    }
    // Past its range a light adds nothing (att is 0). No early exit: the software rasteriser
    // would run the rest all the same, and a select costs less there than a branch's masks.
    float ndl = max(dot(n, l), 0.0);
    diffuse += _LightColor[i].rgb * ndl * att;
    vec3 h = normalize(l + v);
    vec3 s = _LightColor[i].rgb * pow(max(dot(n, h), 0.0), shininess) * gloss * att;
    specular += att > 0.0 && gloss > 0.0 ? s : vec3(0.0);
}

vec3 DirectLight(vec3 worldPos, vec3 n, vec3 v, float gloss, out vec3 specular) {
    vec3 diffuse = vec3(0.0);
    specular = vec3(0.0);
    float shininess = exp2(1.0 + gloss * 10.0);
#if LIGHTS_FIXED
    // The draw's lights are known: LIGHTS_DIRECTIONAL directional ones, then LIGHTS_POINT point
    // lights, then LIGHTS_SPOT spot lights. Constant bounds: the loops unroll.
    for (int i = 0; i < LIGHTS_DIRECTIONAL; ++i)
        AddLight(i, true, false, worldPos, n, v, gloss, shininess, diffuse, specular);
    for (int i = LIGHTS_DIRECTIONAL; i < LIGHTS_DIRECTIONAL + LIGHTS_POINT; ++i)
        AddLight(i, false, false, worldPos, n, v, gloss, shininess, diffuse, specular);
    for (int i = LIGHTS_DIRECTIONAL + LIGHTS_POINT; i < LIGHTS_DIRECTIONAL + LIGHTS_POINT + LIGHTS_SPOT; ++i)
        AddLight(i, false, true, worldPos, n, v, gloss, shininess, diffuse, specular);
#else
    for (int i = 0; i < 4; ++i) {
        if (i >= _LightCount) break;
        AddLight(i, _LightPos[i].w > 0.5 && _LightPos[i].w < 1.5, _LightPos[i].w < 0.5, worldPos, n, v, gloss,
                 shininess, diffuse, specular);
    }
#endif
    return diffuse;
}

vec3 ApplyFog(vec3 color, vec3 worldPos) {
    float mode = _FogParams.y;
    if (mode < 0.5) return color;
#if SWITCH_FOG_LINEAR || SWITCH_FOG_EXP || SWITCH_FOG_EXP2
    float dist = length(worldPos - _CameraPos);
    float f = 1.0;
#if SWITCH_FOG_LINEAR
    if (mode < 1.5) f = clamp((_FogParams.w - dist) / max(_FogParams.w - _FogParams.z, 1e-4), 0.0, 1.0);
#endif
#if SWITCH_FOG_EXP
    if (mode >= 1.5 && mode < 2.5) f = exp(-_FogParams.x * dist);
#endif
#if SWITCH_FOG_EXP2
    if (mode >= 2.5) f = exp(-(_FogParams.x * dist) * (_FogParams.x * dist));
#endif
    return mix(_FogColor.rgb, color, f);
#else
    return color;
#endif
}
