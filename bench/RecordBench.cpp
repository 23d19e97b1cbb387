// The data manager checks every frame whether either save record changed since it was last
// written. These benchmarks time that check on unchanged records, as it runs on almost every
// frame: once with the record writer the game uses, once with a general JSON document for scale.

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "data/DataManager.h"
#include "game/GameTypes.h"
#include "platform/reflect/RecordJson.h"

namespace rubble {
namespace {

/// Progress that a player a few weeks in might have, so the numbers have several digits.
void FillPlayedRecords() {
  ResetGameRun();
  SaveData& save = DataManager::saveData;
  save.launchCount = 57;
  save.starsLifetime = 1342;
  save.currency = 284310;
  save.currencyPremium = 75;
  save.level = 118;
  save.rewardedVideoCount = 23;
  save.interCount = 96;
  save.interFailedCount = 4;
  save.interFailedDisplayCount = 1;
  save.reviewDidAsk = true;
  save.musicEnabled = false;
  ABData& ab = DataManager::abData;
  ab.interMinLevelShow = 3;
  ab.interDelay = 45;
  ab.bannerShouldShow = true;
  ab.interPlace = 2;
}

template <class Record>
std::string OrderedJsonText(const Record& record) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  ForEachField<Record>([&](const auto& desc) { j[std::string(desc.name)] = record.*(desc.member); });
  return j.dump();
}

/// The text each record had when it was last written, as the data manager keeps it.
struct LastWritten {
  std::string save = RecordToJson(DataManager::saveData);
  std::string ab = RecordToJson(DataManager::abData);
};

bool BothWritersAgree(benchmark::State& state, const LastWritten& last) {
  std::string save = OrderedJsonText(DataManager::saveData);
  std::string ab = OrderedJsonText(DataManager::abData);
  if (save == last.save && ab == last.ab) return true;
  state.SkipWithError(("record texts differ: " + last.save + " vs " + save + ", " + last.ab + " vs " + ab).c_str());
  return false;
}

void BM_ChangeDetection_BothRecords(benchmark::State& state) {
  FillPlayedRecords();
  const LastWritten last;
  if (!BothWritersAgree(state, last)) return;
  std::string saveText, abText;
  for (auto _ : state) {
    saveText.clear();
    abText.clear();
    AppendRecordJson(DataManager::saveData, saveText);
    AppendRecordJson(DataManager::abData, abText);
    bool changed = saveText != last.save || abText != last.ab;
    benchmark::DoNotOptimize(changed);
    benchmark::ClobberMemory();
  }
  ResetGameRun();
}
BENCHMARK(BM_ChangeDetection_BothRecords);

void BM_OrderedJson_BothRecords(benchmark::State& state) {
  FillPlayedRecords();
  const LastWritten last;
  if (!BothWritersAgree(state, last)) return;
  for (auto _ : state) {
    std::string saveText = OrderedJsonText(DataManager::saveData);
    std::string abText = OrderedJsonText(DataManager::abData);
    bool changed = saveText != last.save || abText != last.ab;
    benchmark::DoNotOptimize(changed);
    benchmark::ClobberMemory();
  }
  ResetGameRun();
}
BENCHMARK(BM_OrderedJson_BothRecords);

}  // namespace
}  // namespace rubble
