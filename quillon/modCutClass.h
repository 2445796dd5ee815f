#pragma once
// The cut class estimate of a round brilliant diamond: six properties of the current stone
// (table, crown angle, girdle thickness, pavilion depth, polish, symmetry) each vote for one or
// more of the cut classes 1 (best) to 4; the class with most votes wins (the better one on a
// tie) when it has at least three.

// Reads CurrentGem and changes nothing. 0 when undetermined (a shape other than 0, or no
// class with three votes); else 100 x class + confidence, the confidence being the share of
// the six properties that voted for the class in percent, at most 99 (150 to 499).
// A crown angle whose text is empty was not given and does not vote.
float EstimateCutClass();
