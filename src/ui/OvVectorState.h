#pragma once
// Painting leaves the processor's wide vector registers in a state that slows the code after
// it. On x86-64 processors with AVX, Qt's raster engine returns from some of its drawing with
// the upper halves of the vector registers in use; until something clears them, every plain
// SSE instruction of the program (its own code, the C library's copies and maths) pays a
// transition penalty. Measured here: an hour of the busiest traffic replayed took 5.4 s of
// processor time on a page that never repaints and 8.7 s on one that repainted a 10 × 10 pixel
// corner ten times a second, for the same instructions; clearing the state after each repaint
// brought it back to 5.5 s.

// Clears the upper halves of the vector registers (VZEROUPPER) where the processor has them;
// nothing elsewhere.
void OvClearUpperVectorState();
