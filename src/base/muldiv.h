#pragma once

// a * b / c computed wide and rounded to the nearest integer, halves away
// from zero; -1 when c is 0. The layouts of the drawn controls use it.
int MulDiv(int a, int b, int c);
