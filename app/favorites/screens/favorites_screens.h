#pragma once
// The favourites section: "FavoritesNavigationController" (the groups list
// at its root), "ZQFavoritesChannelViewController" and
// "ZQFavoritesCameraListViewController". Their shots are
// app/favorites/shots' (favorites_shots.h).

void registerFavoritesScreens();
