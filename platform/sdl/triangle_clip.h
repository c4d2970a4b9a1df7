// Triangles cut to a box before they go to SDL: its software rasteriser keeps coordinates in
// fixed point and reads outside the target (a crash) when a vertex lies tens of thousands of
// pixels away, as a drawing scaled up a thousand times does.
#pragma once
#include <SDL.h>

#include <vector>

namespace mg {

// Whether every vertex lies in the box x0..x1, y0..y1 (and is finite).
bool verticesInside(const SDL_Vertex* v, int nv, float x0, float y0, float x1, float y1);

// Appends the triangles of idx (three indices each into v) cut to the box x0..x1, y0..y1, with
// positions, colours and texture coordinates interpolated along the cut edges. A triangle with a
// vertex that is not finite is dropped; one wholly outside the box adds nothing.
void appendClippedTriangles(const SDL_Vertex* v, const int* idx, int ni, float x0, float y0, float x1, float y1,
                            std::vector<SDL_Vertex>& outVertices, std::vector<int>& outIndices);

}  // namespace mg
