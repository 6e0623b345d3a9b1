#pragma once
// The favourites section: "FavoritesNavigationController" (the groups list
// at its root), "ZQFavoritesChannelViewController" and
// "ZQFavoritesCameraListViewController"; and their shots "favorites.*".

void registerFavoritesScreens();
void registerFavoritesShots();
