/*
 * Joins cache and pass through two callbacks holding `this`, so the object must stay put.
 */
#include "thumbs/thumbnails.h"

CatalogueThumbnails::CatalogueThumbnails(const std::string& dataFolder, GuiPoster poster)
    : cache(dataFolder, std::size_t{64} << 20, poster), pass(dataFolder, poster) {
  cache.SetBrokenHandler([this](int id) { pass.Remake(id); });
  pass.SetMadeHandler([this](int id) { cache.Forget(id); });
}
