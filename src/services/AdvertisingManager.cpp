/*
 * Drives ads through a chain of callbacks. OnStart starts the kit; once mediation is up, the
 * remote rules are read and the two show requests are built, and only then can the show methods
 * hand an ad to the kit. The kit answers through the callbacks stored in those requests, which
 * resume the music, report events and move the clocks. The clocks are static and hold game time,
 * while the counts live in DataManager::saveData.
 */
#include "services/AdvertisingManager.h"

#include "data/DataManager.h"
#include "feedback/SoundManager.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/RunStatics.h"
#include "services/AnalyticManager.h"
#include "services/RemoteValues.h"

namespace rubble {

Ref<AdvertisingManager> AdvertisingManager::instance = run_statics::FirstValue(AdvertisingManager::instance);
// Starting at -10 shortens the first wait: with an interDelay of 30, an interstitial may show once
// game time passes 20.
float AdvertisingManager::lastIntersititalTime = run_statics::FirstValue(AdvertisingManager::lastIntersititalTime, -10);
// Far enough in the past that a reward at game time 0 already passes the kRewardGuard check.
float AdvertisingManager::lastRVTime = run_statics::FirstValue(AdvertisingManager::lastRVTime, -10000);

namespace {

constexpr int kNoLevel = -1;
// Game-time seconds after a counted reward in which another is ignored: after one at 100, a reward
// at 105 is dropped and one at 105.5 counts.
constexpr float kRewardGuard = 5;

void LogEvent(const std::string& name, const EventValue& value, const CustomParams* params = nullptr) {
  if (AnalyticManager* analytics = AnalyticManager::instance.Get()) analytics->logEvent(name, value, params);
}

std::string Lower(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

void AdvertisingManager::OnCreate() {
  // The first component created keeps the role; a later one does not replace it while it is alive.
  if (!instance) instance = this;
}

void AdvertisingManager::OnStart() {
  PublisherKit& kit = GetEngine().GetKit();
  Ref<AdvertisingManager> self(this);
  // Registered before Initialize, so the callback is in place whenever mediation comes up. It
  // holds a Ref and checks it, since this component may be gone by then.
  kit.OnMediationInitialized([self] {
    if (AdvertisingManager* ads = self.Get()) ads->OnAdsInitialized();
  });
  kit.Initialize();
}

float AdvertisingManager::Now() const {
  return GetEngine().GetTime().GameTime();
}

void AdvertisingManager::PauseMusic(bool paused) {
  // Every scene where ads show holds a SoundManager; without one the music simply is not touched.
  if (SoundManager* sound = SoundManager::instance.Get()) sound->pauseMusic(paused);
}

void AdvertisingManager::OnAdsInitialized() {
  // The remote rules must be stored first, because the banner line below reads bannerShouldShow
  // from them.
  setupRemoteConfig();
  setupAdCallbacks();
  SetBannerActive(DataManager::abData.bannerShouldShow);
}

void AdvertisingManager::setupRemoteConfig() {
  PublisherKit& kit = GetEngine().GetKit();
  std::optional<nlohmann::ordered_json> map = DataManager::getABDictionary();
  std::optional<nlohmann::ordered_json> keys = DataManager::getABDictionary();
  // With no saved text to read the names from, the record's own fields name them.
  if (!map) map = keys = RecordAsMap(DataManager::abData);
  // Walks a second copy of the names, so writing into map cannot disturb the loop. Only names
  // already in the record are asked for, and a reply that is not a whole number, a fraction or a
  // truth value leaves the record's own value in place.
  for (const auto& [key, unused] : keys->items()) {
    RemoteValue value = ReadRemoteValue(kit.RemoteVariable(key, ""));
    if (auto* whole = std::get_if<int32_t>(&value)) {
      (*map)[key] = *whole;
      LogEvent(key, *whole);
    } else if (auto* fraction = std::get_if<float>(&value)) {
      (*map)[key] = FloatAsJson(*fraction);
      LogEvent(key, *fraction);
    } else if (auto* truth = std::get_if<bool>(&value)) {
      (*map)[key] = *truth;
      LogEvent(key, *truth);
    }
  }
  DataManager::setABData(*map);
  LogEvent("bucketName", kit.RemoteVariable("bucketName", ""));
}

// Builds the requests that both show methods require; until this has run they refuse to show. The
// callbacks check their Ref, so an answer that arrives after this component is gone is ignored.
void AdvertisingManager::setupAdCallbacks() {
  Ref<AdvertisingManager> self(this);
  showRewardedAdRequest = std::make_unique<ShowRequest>();
  showRewardedAdRequest->placement = "rewarded_video_general";
  showRewardedAdRequest->kitReports = false;
  showRewardedAdRequest->onClosed = [self](const std::string& id) {
    if (self) self->OnRewardedAdDismissedEvent(id);
  };
  showRewardedAdRequest->onFailedToDisplay = [self](const std::string& id, int32_t code) {
    if (self) self->OnRewardedAdFailedToDisplayEvent(id, code);
  };
  showRewardedAdRequest->onReward = [self](const std::string& id, const AdReward& reward) {
    if (self) self->OnRewardedAdReceivedRewardEvent(id, reward);
  };
  showInterAdRequest = std::make_unique<ShowRequest>();
  showInterAdRequest->placement = "inter_general";
  showInterAdRequest->kitReports = false;
  showInterAdRequest->onClosed = [self](const std::string& id) {
    if (self) self->OnInterstitialDismissedEvent(id);
  };
  showInterAdRequest->onFailedToDisplay = [self](const std::string& id, int32_t code) {
    if (self) self->OnInterstitialFailedDisplayEvent(id, code);
  };
}

void AdvertisingManager::showIntersitital() {
  PublisherKit& kit = GetEngine().GetKit();
  if (!kit.IsReady(PublisherKit::AdKind::Interstitial) || !showInterAdRequest) return;
  float now = Now();
  const ABData& rules = DataManager::abData;
  // The delay runs from the last interstitial's closing or the last counted reward, whichever set
  // the clock later. The comparisons here are strict: with interMinLevelShow at 5, level 5 shows
  // nothing and level 6 does.
  if (!(now > lastIntersititalTime + static_cast<float>(rules.interDelay))) return;
  if (!(DataManager::saveData.level > rules.interMinLevelShow)) return;
  if (!rules.interShouldShow) return;
  kit.Show(PublisherKit::AdKind::Interstitial, *showInterAdRequest, kNoLevel);
  // Counted when the ad is handed to the kit, so an ad that then fails to display is in this count
  // as well as in interFailedDisplayCount.
  DataManager::saveData.interCount += 1;
  LogEvent("interstitial_shown", DataManager::saveData.interCount);
  PauseMusic(true);
}

// Leaves lastIntersititalTime alone, so a failed ad does not hold back the next attempt.
void AdvertisingManager::OnInterstitialFailedDisplayEvent(const std::string& adUnitId, int32_t errorCode) {
  CustomParams params = {{"errorCode", std::to_string(errorCode)}, {"adUnitId", adUnitId}};
  DataManager::saveData.interFailedDisplayCount += 1;
  LogEvent("interstitial_failed_display", DataManager::saveData.interFailedDisplayCount, &params);
  PauseMusic(false);
}

void AdvertisingManager::OnInterstitialDismissedEvent(const std::string&) {
  LogEvent("interstitial_finished", DataManager::saveData.interCount);
  PauseMusic(false);
  // The delay starts at closing rather than at showing, so time spent in the ad does not use it
  // up.
  lastIntersititalTime = Now();
}

bool AdvertisingManager::isRVReady() const {
  return GetEngine().GetKit().IsReady(PublisherKit::AdKind::Rewarded);
}

void AdvertisingManager::showRewardedVideo(RVReward type) {
  Log& log = GetEngine().GetLog();
  bool ready = isRVReady() && showRewardedAdRequest;
  log.Info("showRV: " + RVRewardText(type) + ", is ready: " + (ready ? "True" : "False"));
  if (!ready) return;
  // Stored before the ad is shown because the reward callback carries no RVReward and reads it
  // from here.
  currentRewardType = type;
  GetEngine().GetKit().Show(PublisherKit::AdKind::Rewarded, *showRewardedAdRequest, kNoLevel);
  PauseMusic(true);
  log.Info("showRV: " + RVRewardText(type) + "did try show");
}

void AdvertisingManager::OnRewardedAdFailedToDisplayEvent(const std::string&, int32_t) {
  GetEngine().GetLog().Info("rv failed display");
  PauseMusic(false);
}

// Closing only resumes the music; a video closed without a counted reward does not delay the next
// interstitial.
void AdvertisingManager::OnRewardedAdDismissedEvent(const std::string&) {
  PauseMusic(false);
}

void AdvertisingManager::OnRewardedAdReceivedRewardEvent(const std::string&, const AdReward&) {
  GetEngine().GetLog().Info("reward give");
  float now = Now();
  if (!(now > lastRVTime + kRewardGuard)) return;
  lastRVTime = now;
  // A counted reward also restarts the interstitial delay, so an interstitial does not follow
  // straight after a rewarded video.
  lastIntersititalTime = now;
  DataManager::saveData.rewardedVideoCount += 1;
  std::string type = Lower(RVRewardText(currentRewardType));
  CustomParams params = {{type, 0}, {"rv_type", type}};
  LogEvent("rv_finished", DataManager::saveData.rewardedVideoCount, &params);
  LogEvent("rv_finished_" + type, 0);
}

void AdvertisingManager::SetBannerActive(bool isActive) {
  PublisherKit& kit = GetEngine().GetKit();
  if (isActive) {
    kit.ShowBanner();
  } else {
    kit.HideBanner();
  }
}

}  // namespace rubble
