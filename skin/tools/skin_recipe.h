// One image of the skin as the drawing tool makes it: a name, a size at
// 96 DPI and a vector drawing in those units (scaled for each DPI step).
#pragma once

#include <QPainter>
#include <QString>
#include <functional>
#include <vector>

struct Recipe {
    QString name;
    int width;
    int height;
    std::function<void(QPainter&)> draw;  // in 96-DPI units
};

// The images of the page windows and the toolbar (page_window_images.cpp).
void AddPageWindowImages(std::vector<Recipe>& recipes);

// The login window's images (login_images.cpp).
void AddLoginRecipes(std::vector<Recipe>& recipes);
