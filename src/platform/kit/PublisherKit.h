#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace rubble {

/// What a rewarded video grants, as the kit reports it. The game does not use its contents.
struct AdReward {
  std::string label = "coins";
  int amount = 1;
};

/// One kind of ad request the game shows: its placement, a switch for the kit's own reports, and
/// the game's callbacks.
struct ShowRequest {
  std::string placement;
  bool kitReports = true;
  std::function<void(const std::string& adUnitId)> onClosed;
  std::function<void(const std::string& adUnitId, int32_t errorCode)> onFailedToDisplay;
  std::function<void(const std::string& adUnitId, const AdReward& reward)> onReward;
};

/// The local publisher kit's settings: `rubble --kit FILE` reads them from JSON. The defaults let
/// a player play normally: the mediation service is up half a second after start, ads are ready
/// a second after they are needed, and none fails.
struct KitSettings {
  /// Far above any real settings file (a few hundred bytes).
  static constexpr size_t MaxFileBytes = size_t{1} << 20;

  /// Remote variables by name. The defaults keep interstitials fair to a new player: none before
  /// level 4, and never two within 45 seconds. A kit file's variables are laid over these.
  std::map<std::string, std::string> remoteVariables = {{"interMinLevelShow", "3"}, {"interDelay", "45"}};
  /// Real seconds from Initialize to the mediation service reporting in; negative: never.
  double initDelay = 0.5;
  /// Real seconds for an ad to become ready after start-up or after the last one was shown.
  double loadTime = 1.0;
  /// Real seconds an ad stays on screen before it closes by itself.
  double displayTime = 3.0;
  /// Share of loads that bring an ad (0..1).
  double fillShare = 1.0;
  /// Share of shows that fail to display (0..1).
  double failShare = 0.0;
  bool consentApplies = false;

  /// The settings in a kit file, or a one-line reason why it is bad.
  static std::optional<KitSettings> Parse(const std::string& json, std::string& error);
};

/// The local stand-in for the publisher kit and its ad-mediation service: initialisation, the
/// interstitial, rewarded video and banner, remote variables and consent. Its callbacks are
/// delivered on the main thread from the frame loop (Update).
class PublisherKit {
 public:
  enum class AdKind { Interstitial, Rewarded };

  explicit PublisherKit(KitSettings settings = {}, uint64_t seed = 1);

  void Initialize();
  /// Runs `action` once the mediation service has initialised (at once if it has).
  void OnMediationInitialized(std::function<void()> action);
  bool MediationInitialized() const { return mediationReady_; }

  bool IsReady(AdKind kind) const;
  /// Shows an ad; a show while none is ready does nothing. `level` -1 gives no level. A show that
  /// fails to display reports it from the next Update, never from inside this call, as a real
  /// network does: the caller has finished its own reaction to the show by then.
  void Show(AdKind kind, const ShowRequest& request, int level);
  void ShowBanner() { bannerVisible_ = true; }
  void HideBanner() { bannerVisible_ = false; }
  bool BannerVisible() const { return bannerVisible_; }
  /// The ad on screen now, if any: the desktop draws it as a card with a close button.
  std::optional<AdKind> AdOnScreen() const;
  /// The placement the ad on screen was shown for; empty when none is.
  std::string AdPlacement() const { return onScreen_ ? onScreen_->request.placement : std::string(); }
  /// Real seconds until the ad on screen closes by itself (a rewarded video then grants its
  /// reward); 0 when none is.
  double AdSecondsLeft() const { return onScreen_ && onScreen_->closesAt > now_ ? onScreen_->closesAt - now_ : 0; }
  /// Closes the ad on screen now: its display time is over, or the player closed its card (a
  /// rewarded video closed before its time grants no reward).
  void CloseAd();

  /// A remote variable's text, or `fallback` when it is not set.
  std::string RemoteVariable(const std::string& name, const std::string& fallback) const;
  bool ConsentApplies() const { return settings_.consentApplies; }

  /// Advances the kit's own clock (real seconds) and delivers what became due.
  void Update(double realSeconds);

  struct Counts {
    int shows = 0, closes = 0, failures = 0, rewards = 0;
  };
  const Counts& CountsOf(AdKind kind) const { return counts_[static_cast<int>(kind)]; }

 private:
  struct Slot {
    bool ready = false;
    double readyAt = 0;
  };
  struct OnScreen {
    AdKind kind;
    ShowRequest request;
    double closesAt;
  };
  struct FailedShow {
    AdKind kind;
    ShowRequest request;
  };
  void Load(AdKind kind);
  void DeliverFailure();

  KitSettings settings_;
  std::mt19937_64 random_;
  double now_ = 0;
  bool initializing_ = false;
  bool mediationReady_ = false;
  double readyAt_ = 0;
  std::vector<std::function<void()>> onInitialized_;
  Slot slots_[2];
  std::optional<OnScreen> onScreen_;
  std::optional<FailedShow> failedShow_;
  bool bannerVisible_ = false;
  Counts counts_[2];
};

}  // namespace rubble
