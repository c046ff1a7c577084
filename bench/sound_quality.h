#pragma once

// Prints how far under each tone its alias components lie, for the synthesizer beside a naive
// and a two-point polyBLEP square wave, and what the synthesizer costs per second of sound.
void printSoundQualityFigures();
