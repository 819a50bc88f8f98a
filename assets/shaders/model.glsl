// The three rows of each instance's matrix.
#ifdef INSTANCED
uniform vec4 uModel[3 * 32];
#define FIRST_ROW (3 * gl_InstanceID)
#else
uniform vec4 uModel[3];
#define FIRST_ROW 0
#endif

mat4x3 ModelMatrix() {
    return transpose(mat3x4(uModel[FIRST_ROW], uModel[FIRST_ROW + 1], uModel[FIRST_ROW + 2]));
}
