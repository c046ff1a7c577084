#pragma once

#include "bench/figure_table.h"

// Prints how far under each tone its alias components lie, for the synthesizer beside a naive
// and a two-point polyBLEP square wave, and what the synthesizer costs per second of sound; the
// worst of each goes into the table.
void printSoundQualityFigures(bench::FigureTable& table);
