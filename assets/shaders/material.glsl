// Surface.cpp packs a material into these.
uniform vec4 uMaterial[7];
#define TINT uMaterial[0]
#define TILING uMaterial[1]
#define EMISSION uMaterial[2].rgb
#define CUTOFF uMaterial[2].a
#define SMOOTHNESS uMaterial[3].x
#define METALLIC uMaterial[3].y
#define COVERAGE uMaterial[3].z // 0 when the surface only adds light
#define TWO_SIDED uMaterial[3].w
#define PAINT_FACING uMaterial[4].rgb
#define PAINT_GLANCING uMaterial[5].rgb
#define PAINT_SHEEN uMaterial[6].rgb
