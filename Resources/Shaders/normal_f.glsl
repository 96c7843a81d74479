#version 110

// Shows the direction in which the surface faces as a colour.

varying vec3 normal;

void main()
{
    gl_FragColor = vec4(0.5 - 0.5 * normalize(normal), 1.0);
}
