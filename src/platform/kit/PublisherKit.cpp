/*
 * Simulates an ad service on a clock that moves only in Update. Initialize sets the time at which
 * mediation comes up; from then on each ad kind has a slot that Load empties and a later Update
 * fills. Show uses up a ready slot and leaves either an ad on screen or a pending failure, which
 * Update later closes or reports. Fills and failures are drawn from one seeded generator, so the
 * order of calls affects the outcomes.
 */
#include "platform/kit/PublisherKit.h"

#include <nlohmann/json.hpp>

#include "platform/io/QuotedText.h"

namespace rubble {
namespace {

const char* AdUnitOf(PublisherKit::AdKind kind) {
  return kind == PublisherKit::AdKind::Interstitial ? "local-interstitial" : "local-rewarded";
}

constexpr int32_t kDisplayError = 3;

}  // namespace

std::optional<KitSettings> KitSettings::Parse(const std::string& text, std::string& error) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) {
    error = "the kit file is not a JSON object";
    return std::nullopt;
  }
  // Starts from the defaults, so a key absent from the file keeps its default value.
  KitSettings s;
  for (const auto& [key, value] : j.items()) {
    if (key == "remoteVariables") {
      if (!value.is_object()) {
        error = "\"remoteVariables\" maps names to text";
        return std::nullopt;
      }
      for (const auto& [name, v] : value.items()) {
        if (!v.is_string()) {
          error = "remote variable " + Quoted(name) + " must be text";
          return std::nullopt;
        }
        s.remoteVariables[name] = v.get<std::string>();
      }
    } else if (key == "consentApplies") {
      if (!value.is_boolean()) {
        error = "\"consentApplies\" is true or false";
        return std::nullopt;
      }
      s.consentApplies = value.get<bool>();
    } else if (key == "initDelay" || key == "loadTime" || key == "displayTime" || key == "fillShare" ||
               key == "failShare") {
      if (!value.is_number()) {
        error = "\"" + key + "\" is a number";
        return std::nullopt;
      }
      double v = value.get<double>();
      bool share = key == "fillShare" || key == "failShare";
      // Only initDelay may be negative, meaning never: -1 is accepted there, while a loadTime of
      // -1 or a fillShare of 1.5 is refused.
      if ((share && (v < 0 || v > 1)) || (!share && key != "initDelay" && v < 0)) {
        error = "\"" + key + (share ? "\" is between 0 and 1" : "\" is 0 or more");
        return std::nullopt;
      }
      (key == "initDelay"     ? s.initDelay
       : key == "loadTime"    ? s.loadTime
       : key == "displayTime" ? s.displayTime
       : key == "fillShare"   ? s.fillShare
                              : s.failShare) = v;
    } else {
      error = "unknown kit setting " + Quoted(key);
      return std::nullopt;
    }
  }
  return s;
}

PublisherKit::PublisherKit(KitSettings settings, uint64_t seed) : settings_(std::move(settings)), random_(seed) {}

void PublisherKit::Initialize() {
  // A second call must not push readyAt_ further away.
  if (initializing_) return;
  initializing_ = true;
  readyAt_ = now_ + settings_.initDelay;
}

void PublisherKit::OnMediationInitialized(std::function<void()> action) {
  // Only queued here; even with mediation already up, the action waits for an Update to run it.
  onInitialized_.push_back(std::move(action));
}

bool PublisherKit::IsReady(AdKind kind) const {
  return mediationReady_ && slots_[static_cast<int>(kind)].ready;
}

void PublisherKit::Load(AdKind kind) {
  Slot& slot = slots_[static_cast<int>(kind)];
  slot.ready = false;
  slot.readyAt = now_ + settings_.loadTime;
}

void PublisherKit::Show(AdKind kind, const ShowRequest& request, int /*level*/) {
  // One ad or one undelivered failure blocks shows of both kinds.
  if (!IsReady(kind) || onScreen_ || failedShow_) return;
  ++counts_[static_cast<int>(kind)].shows;
  // The slot is spent before the outcome is drawn, so a failed show costs the loaded ad too.
  // Loading runs while the ad is on screen: with the defaults, the next is due 1 second into a
  // 3-second display.
  Load(kind);
  std::uniform_real_distribution<double> share(0.0, 1.0);
  // The draw lies in [0, 1), so a share of 0 never fails and a share of 1 always does.
  if (share(random_) < settings_.failShare) {
    failedShow_ = FailedShow{kind, request};
    return;
  }
  onScreen_ = OnScreen{kind, request, now_ + settings_.displayTime};
}

void PublisherKit::DeliverFailure() {
  FailedShow failed = std::move(*failedShow_);
  // Cleared before the callback runs, so a Show made from it is not turned away by this failure.
  failedShow_.reset();
  ++counts_[static_cast<int>(failed.kind)].failures;
  if (failed.request.onFailedToDisplay) failed.request.onFailedToDisplay(AdUnitOf(failed.kind), kDisplayError);
}

std::optional<PublisherKit::AdKind> PublisherKit::AdOnScreen() const {
  if (!onScreen_) return std::nullopt;
  return onScreen_->kind;
}

void PublisherKit::CloseAd() {
  if (!onScreen_) return;
  OnScreen ad = std::move(*onScreen_);
  // Cleared before the callbacks, so that they can show another ad, and a CloseAd from within them
  // does not close this one twice.
  onScreen_.reset();
  Counts& counts = counts_[static_cast<int>(ad.kind)];
  // A rewarded video grants its reward just before it closes, once it has been watched to the end:
  // closing its card early forfeits the reward, as with a real network.
  if (ad.kind == AdKind::Rewarded && now_ >= ad.closesAt) {
    ++counts.rewards;
    if (ad.request.onReward) ad.request.onReward(AdUnitOf(ad.kind), AdReward{});
  }
  ++counts.closes;
  if (ad.request.onClosed) ad.request.onClosed(AdUnitOf(ad.kind));
}

std::string PublisherKit::RemoteVariable(const std::string& name, const std::string& fallback) const {
  auto it = settings_.remoteVariables.find(name);
  return it == settings_.remoteVariables.end() ? fallback : it->second;
}

void PublisherKit::Update(double realSeconds) {
  now_ += realSeconds;
  // The sign is tested separately because a negative delay puts readyAt_ in the past, which would
  // otherwise count as due.
  if (initializing_ && !mediationReady_ && settings_.initDelay >= 0 && now_ >= readyAt_) {
    mediationReady_ = true;
    // Loading starts only now: with the defaults, the first ads are due at least 1.5 seconds after
    // Initialize.
    Load(AdKind::Interstitial);
    Load(AdKind::Rewarded);
  }
  if (mediationReady_ && !onInitialized_.empty()) {
    std::vector<std::function<void()>> actions;
    // Swapped out first, so an action that registers another does not change the vector being
    // walked; the new one runs in the next Update.
    actions.swap(onInitialized_);
    for (auto& action : actions)
      action();
  }
  if (!mediationReady_) return;
  if (failedShow_) DeliverFailure();
  std::uniform_real_distribution<double> share(0.0, 1.0);
  for (Slot& slot : slots_) {
    if (slot.ready || now_ < slot.readyAt) continue;
    // An empty fill tries again after another load time.
    if (share(random_) < settings_.fillShare) {
      slot.ready = true;
    } else {
      slot.readyAt = now_ + settings_.loadTime;
    }
  }
  // Comes after the slots are filled, so onClosed may find the next ad ready even when one long
  // step covers both loading and display.
  if (onScreen_ && now_ >= onScreen_->closesAt) CloseAd();
}

}  // namespace rubble
