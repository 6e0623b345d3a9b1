/*
 * Gives the layers below access to whichever live model is current. The seam object and the panes
 * function look the model up at each call instead of keeping one, so both can be handed out before
 * a model exists. With none made, the seam's calls do nothing and the panes come back empty.
 */
#include "app/live/zq_live_model_seams.h"

#include "app/facade/zq_facade_neighbours.h"
#include "app/live/zq_live_model.h"

namespace zq_live {

namespace {

class ZQCurrentLiveModelSeam : public ::ZQLiveModel {
 public:
  void clearAutoFavorites() override {
    if (auto model = zq_live::ZQLiveModel::currentLiveModel()) model->clearAutoFavorites();
  }
  void clearTempFavorites() override {
    if (auto model = zq_live::ZQLiveModel::currentLiveModel()) model->clearTempFavorites();
  }
  void favoritesCurrentCellList2AutoFavorites() override {
    if (auto model = zq_live::ZQLiveModel::currentLiveModel())
      model->favoritesCurrentCellList2AutoFavorites();
  }
};

ZQFacadeNeighbours::Panes currentLiveModelPanes() {
  auto model = ZQLiveModel::currentLiveModel();
  return model ? ZQFacadeNeighbours::panesOf(model->getLiveCellList())
               : ZQFacadeNeighbours::Panes{};
}

}  // namespace

std::shared_ptr<::ZQLiveModel> currentLiveModelSeam() {
  return std::make_shared<ZQCurrentLiveModelSeam>();
}

void installLiveModelNeighbours() {
  ZQFacadeNeighbours n = ZQFacadeNeighbours::current();
  n.getLiveCellList = &currentLiveModelPanes;
  // The switch variants are static members, so unlike the panes they need no current model.
  n.switchStartLive = &ZQLiveModel::switchStartLiveChooseSDKWithChannel;
  n.switchStopLive = &ZQLiveModel::switchStopLiveChooseSDKWithChannel;
  ZQFacadeNeighbours::install(std::move(n));
}

}  // namespace zq_live
