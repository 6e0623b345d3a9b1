#include "app/share/zq_share_record_list.h"

#include <algorithm>
#include <utility>

#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"

namespace {

using Group = ZQShareRecordListModel::Group;

// A copy of a group with copies of its rows: a refresh works on copies off
// the main queue, so the shown list never changes under the screen.
Group shareRecordCloneGroup(const Group &g) {
  auto copy = std::make_shared<ZQShareRecordSectionInfoBean>();
  copy->deviceJqName = g->deviceJqName;
  copy->shareChlId = g->shareChlId;
  copy->devName = g->devName;
  copy->chlName = g->chlName;
  copy->adoptSectionName(g->sectionName());
  copy->newestRecordCreatTime = g->newestRecordCreatTime;
  for (const auto &row : g->shareRecordCellInfos.snapshot())
    copy->shareRecordCellInfos.addObject(std::make_shared<ZQShareRecordCellInfoBean>(*row));
  return copy;
}

Group shareRecordFindGroup(std::vector<Group> &groups, const std::string &jq, int32_t chlId) {
  for (const auto &g : groups)
    if (g->deviceJqName == jq && g->shareChlId == chlId) return g;
  return nullptr;
}

void shareRecordKeepKind(std::vector<Group> &groups, unsigned type) {
  for (const auto &g : groups)
    for (const auto &row : g->shareRecordCellInfos.snapshot())
      if (row->shareRecordType == type) row->isValid = true;
}

std::vector<Group> shareRecordWithoutEmpty(const std::vector<Group> &groups) {
  std::vector<Group> out;
  for (const auto &g : groups)
    if (g->shareRecordCellInfos.count() > 0) out.push_back(g);
  return out;
}

}  // namespace

struct ZQShareRecordListModel::Refresh {
  std::vector<Group> groups;
  double date = 0;
  std::vector<std::string> errors;
  std::function<void(std::vector<std::string>)> done;
  std::shared_ptr<const ZQShareRecordServices> services;
  std::weak_ptr<int> life;
};

ZQShareRecordListModel::ZQShareRecordListModel(ZQShareRecordServices services)
    : services_(std::make_shared<const ZQShareRecordServices>(std::move(services))),
      life_(std::make_shared<int>(0)) {}

void ZQShareRecordListModel::refresh(std::function<void(std::vector<std::string>)> done) {
  if (services_->reachable && !services_->reachable()) {
    services_->main->async([done] {
      if (done) done({"当前网络不可用"});
    });
    return;
  }
  auto r = std::make_shared<Refresh>();
  r->date = services_->now ? services_->now() : 0;
  r->done = std::move(done);
  r->services = services_;
  r->life = life_;
  currentDate_ = r->date;
  auto shown = groups_;
  services_->background->async([this, r, shown] {
    for (const auto &g : shown) r->groups.push_back(shareRecordCloneGroup(g));
    for (const auto &g : r->groups) g->clearCellInfosValidState();
    auto roles = [this, r] {
      r->services->fetchRoleRecords(
          [this, r](const ZQShareRecordServices::RoleRecords &records) {
            for (const auto &rec : records) {
              Group g = shareRecordFindGroup(r->groups, rec.deviceJqName, 0);
              if (!g) {
                g = ZQShareRecordSectionInfoBean::shareRecordSectionInfoWithUserTypeRecordInfo(rec);
                r->groups.push_back(g);
              }
              g->updateShareRecordCellInfosWithCellInfo(
                  ZQShareRecordCellInfoBean::shareRecordCellInfoWithUserTypeRecordInfo(rec,
                                                                                       r->date));
            }
            finishRefresh(r);
          },
          [this, r](const std::string &error) {
            r->errors.push_back(error);
            shareRecordKeepKind(r->groups, ZQShareRecordCellInfoBean::kRoleShare);
            finishRefresh(r);
          });
    };
    r->services->fetchFuncRecords(
        [r, roles](const ZQShareRecordServices::FuncRecords &records) {
          for (const auto &rec : records) {
            for (const auto &entry : rec.shareFuncTypeRecordDetailInfos) {
              Group g = shareRecordFindGroup(r->groups, rec.deviceJqName, entry.channelIndex);
              if (!g) {
                g = ZQShareRecordSectionInfoBean::shareRecordSectionInfoWithFuncTypeRecordInfo(
                    rec, entry, r->services->channelNames);
                r->groups.push_back(g);
              }
              g->updateShareRecordCellInfosWithCellInfo(
                  ZQShareRecordCellInfoBean::shareRecordCellInfoWithFuncTypeRecordDetailInfo(
                      entry, r->date));
            }
          }
          roles();
        },
        [r, roles](const std::string &error) {
          r->errors.push_back(error);
          shareRecordKeepKind(r->groups, ZQShareRecordCellInfoBean::kFuncShare);
          roles();
        });
  });
}

void ZQShareRecordListModel::finishRefresh(const std::shared_ptr<Refresh> &r) {
  for (const auto &g : r->groups) g->removeInValidCellInfos();
  std::vector<Group> groups = shareRecordWithoutEmpty(r->groups);
  for (const auto &g : groups) g->sortCellInfosWithRecordCreatTime();
  std::stable_sort(groups.begin(), groups.end(), [](const Group &a, const Group &b) {
    return a->newestRecordCreatTime > b->newestRecordCreatTime;
  });
  r->services->main->async([this, r, groups = std::move(groups)]() mutable {
    if (r->life.expired()) return;  // the screen went while the lists came
    groups_ = std::move(groups);
    if (isSearchState()) filterSearchResultSecInfoList();
    checkCellSelectState();
    if (r->done) r->done(r->errors);
  });
}

const std::vector<Group> &ZQShareRecordListModel::shownGroups() const {
  return isSearchState() ? searchResult_ : groups_;
}

std::vector<ZQShareRecordListModel::Row> ZQShareRecordListModel::shownRows(
    std::size_t section) const {
  const auto &shown = shownGroups();
  if (section >= shown.size()) return {};
  return shown[section]->cellInfoListWithSearchStatus(isSearchState()).snapshot();
}

void ZQShareRecordListModel::filterKeyWord(const std::string &keyword) {
  searchKeyWord_ = keyword;
  if (isSearchState())
    filterSearchResultSecInfoList();
  else
    searchResult_.clear();
}

void ZQShareRecordListModel::clearSearch() {
  searchKeyWord_.clear();
  searchResult_.clear();
}

void ZQShareRecordListModel::filterSearchResultSecInfoList() {
  searchResult_.clear();
  for (const auto &g : groups_)
    if (g->isSecInfoContainsKeyWords(searchKeyWord_)) searchResult_.push_back(g);
  checkCellSelectState();
}

void ZQShareRecordListModel::selectRow(std::size_t section, std::size_t row, bool selected) {
  const auto rows = shownRows(section);
  if (row < rows.size()) rows[row]->isSelected = selected;
  checkCellSelectState();
}

void ZQShareRecordListModel::selectSection(std::size_t section, bool selected) {
  const auto &shown = shownGroups();
  if (section < shown.size()) shown[section]->setSecInfoSelected(selected);
  checkCellSelectState();
}

void ZQShareRecordListModel::setAllRecordInfosSelected(bool selected) {
  for (std::size_t s = 0; s < shownGroups().size(); ++s)
    for (const auto &row : shownRows(s)) row->isSelected = selected;
  hasCellSelected = hasAllCellSelected = selected;
}

void ZQShareRecordListModel::checkCellSelectState() {
  hasCellSelected = false;
  hasAllCellSelected = true;
  if (shownGroups().empty()) {
    hasAllCellSelected = false;
    return;
  }
  for (std::size_t s = 0; s < shownGroups().size(); ++s)
    for (const auto &row : shownRows(s)) {
      if (row->isSelected)
        hasCellSelected = true;
      else
        hasAllCellSelected = false;
    }
}

bool ZQShareRecordListModel::deleteAllSelectedShareRecordInfo(Toast toast,
                                                              std::function<void()> done) {
  if (!hasCellSelected) return false;
  struct Job {
    Group group;
    Row row;
  };
  std::vector<Job> jobs;
  for (std::size_t s = 0; s < shownGroups().size(); ++s)
    for (const auto &row : shownRows(s))
      if (row->isSelected) jobs.push_back({shownGroups()[s], row});
  auto queue = std::make_shared<platform::OperationQueue>(5, "share-record-cancel");
  auto group = platform::DispatchGroup::create();
  auto all = groups_;
  auto svc = services_;
  std::weak_ptr<int> life = life_;
  svc->background->async([this, svc, life, jobs, queue, group, all, toast, done] {
    for (const auto &job : jobs) {
      queue->addOperation([svc, job, group, toast] {
        group->enter();
        svc->cancelShare(job.group->deviceJqName, job.row->desCloudAccount, job.group->shareChlId,
                         job.row->shareRecordType,
                         [svc, job, group, toast](bool ok, const std::string &error) {
                           const std::string text = ok ? std::string("取消共享成功！") : error;
                           svc->main->async([toast, text, ok] {
                             if (toast) toast(text, !ok);
                           });
                           job.row->isDeleted = ok;
                           group->leave();
                         });
      });
    }
    queue->waitUntilAllOperationsAreFinished();
    group->notify(svc->background, [this, svc, life, all, done, queue] {
      for (const auto &g : all) g->removeDeletedCellInfos();
      auto kept = shareRecordWithoutEmpty(all);
      svc->main->async([this, life, kept = std::move(kept), done]() mutable {
        if (life.expired()) return;
        groups_ = std::move(kept);
        if (isSearchState()) filterSearchResultSecInfoList();
        checkCellSelectState();
        if (done) done();
      });
    });
  });
  return true;
}

std::optional<ZQShareRecordChange> ZQShareRecordListModel::changeFor(std::size_t section,
                                                                     std::size_t row,
                                                                     std::string &errorText) const {
  const auto &shown = shownGroups();
  const auto rows = shownRows(section);
  if (section >= shown.size() || row >= rows.size()) return std::nullopt;
  const Group &g = shown[section];
  const Row &r = rows[row];
  // A share of a device the app no longer lists has nothing to open.
  if (services_->hasDevice && !services_->hasDevice(g->deviceJqName)) {
    APP_LOG_INFO("[configShareRecord][noDev][devName:%s]", g->devName.c_str());
    errorText = "未知错误";
    return std::nullopt;
  }
  ZQShareRecordChange change;
  change.type = r->shareRecordType == ZQShareRecordCellInfoBean::kFuncShare
                    ? ZQShareTarget::FunctionShare
                    : ZQShareTarget::RoleShare;
  change.deviceJqName = g->deviceJqName;
  change.chlId = g->shareChlId;
  if (g->shareChlId > 0) {
    std::optional<std::string> own;
    if (services_->channelNames) own = services_->channelNames(g->deviceJqName, g->shareChlId);
    if (own)
      change.chlName = *own;
    else if (g->chlName && !g->chlName->empty())
      change.chlName = *g->chlName;
    else {
      APP_LOG_INFO("[configChlShareRecord][noChl][devName:%s][chlId:%d]", g->devName.c_str(),
                   g->shareChlId);
      errorText = "未知错误";
      return std::nullopt;
    }
  }
  change.currentRecordAccount = r->cloudAccountDetail();
  change.currentRecordPermission =
      change.type == ZQShareTarget::FunctionShare ? r->funcShareOrgPerStr : r->permission;
  change.currentRecordExpired = r->expired;
  change.currentRecordDate = currentDate_;
  change.currentRecordSecName = g->sectionName();
  return change;
}
