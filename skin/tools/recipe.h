// One drawn image of the skin: its name, its size at 96 DPI and how to draw
// it in those units (the drawing tool scales it for every DPI step). The
// format follows the name's suffix.
#pragma once

#include <vector>

#include "skin/tools/skin_recipe.h"

// The login window's images.
void AddLoginRecipes(std::vector<Recipe>& recipes);
