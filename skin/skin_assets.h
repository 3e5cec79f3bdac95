// The program's skin (layouts and images per DPI step) in its resources.
#pragma once

// Registers the built-in skin resources; safe to call more than once.
void InitSkinAssets();
