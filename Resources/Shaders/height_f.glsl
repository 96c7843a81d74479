#version 110

// The colour says how high a cell is, so it is only shaded enough to show the slopes.

varying vec3 normal;

const vec3 towardsLight = vec3(0.37, 0.74, 0.56);

void main()
{
    float light = abs(dot(normalize(normal), towardsLight));
    gl_FragColor = vec4(gl_Color.rgb * (0.5 + 0.5 * light) + 0.1 * pow(light, 24.0), 1.0);
}
