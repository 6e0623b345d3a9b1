#pragma once
// The favourites section's named screenshots ("favorites.*") for the
// screenshot tool. Call once, after registerFavoritesScreens().

void registerFavoritesShots();
