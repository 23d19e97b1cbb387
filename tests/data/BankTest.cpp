/*
 * Checks the coin account inside running scenes: what each transaction answers, how it moves the
 * balance, when it reaches the save file and which bank is the current instance. The scenes are
 * JSON text put together from one data manager and one or more banks. The balance itself sits in
 * the static DataManager::saveData, which the tests set directly or load from a file, and which
 * the bank's transactions change.
 */
#include "data/Bank.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "data/DataManager.h"
#include "platform/core/GameObject.h"
#include "support/SceneFixture.h"

namespace rubble::testing {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// The names are pasted right after the data manager's object, so the argument must be empty or
// start with a comma, as the text from BankObject does; several can then be chained.
std::string BankScene(const std::string& bankNames) {
  return R"({"objects": [{"name": "Data", "components": [{"type": "DataManager"}]})" + bankNames + "]}";
}

std::string BankObject(const std::string& name) {
  return R"(, {"name": ")" + name + R"(", "components": [{"type": "Bank"}]})";
}

class BankTest : public SceneFixture {
 protected:
  BankTest() { AddType<Bank>(); }
  Bank& StartWithBalance(int32_t coins) {
    WriteScenes({BankScene(BankObject("Bank"))});
    Start();
    // Set after the start, so that nothing loaded while starting can replace the wanted balance.
    DataManager::saveData.currency = coins;
    return *Bank::instance;
  }
  // The object must exist, since the result of Find is dereferenced unchecked.
  Bank* BankOn(const std::string& objectName) { return world().Find(objectName)->GetComponent<Bank>(); }
};

struct TransactionCase {
  const char* what;
  int32_t balance;
  BankTransaction type;
  int32_t amount;
  bool answer;
  int32_t balanceAfter;
};

// The limits are held without wrapping: kMax - 1 plus 5 stays at kMax, and charging kMin from 0
// would give 2147483648, one more than kMax, so it stops at kMax. An unknown type answers false
// and leaves the balance alone.
TEST_F(BankTest, TransactionsAnswerAndMoveCoinsAsTheirTypeSays) {
  const TransactionCase cases[] = {
      {"asking for exactly the balance", 50, BankTransaction::CanCharge, 50, true, 50},
      {"asking for more than the balance", 50, BankTransaction::CanCharge, 51, false, 50},
      {"asking for nothing with nothing held", 0, BankTransaction::CanCharge, 0, true, 0},
      {"asking for nothing while in debt", -5, BankTransaction::CanCharge, 0, false, -5},
      {"charging exactly the balance", 50, BankTransaction::Charge, 50, true, 0},
      {"charging one coin more than held", 50, BankTransaction::Charge, 51, false, 50},
      {"charging one coin of none", 0, BankTransaction::Charge, 1, false, 0},
      {"charging nothing", 50, BankTransaction::Charge, 0, true, 50},
      {"charging a negative amount raises the balance", 50, BankTransaction::Charge, -10, true, 60},
      {"a negative charge succeeds even in debt", -5, BankTransaction::Charge, -10, true, 5},
      {"depositing", 50, BankTransaction::Deposit, 25, true, 75},
      {"depositing nothing", 50, BankTransaction::Deposit, 0, true, 50},
      {"a negative deposit lowers the balance below zero", 50, BankTransaction::Deposit, -70, true, -20},
      {"a deposit past the top stops there", kMax - 1, BankTransaction::Deposit, 5, true, kMax},
      {"a negative deposit past the bottom stops there", kMin + 1, BankTransaction::Deposit, -5, true, kMin},
      {"a charge of the lowest amount stops at the top", 0, BankTransaction::Charge, kMin, true, kMax},
      {"an unknown type", 50, static_cast<BankTransaction>(3), 10, false, 50},
      {"a negative type", 50, static_cast<BankTransaction>(-1), 10, false, 50},
  };
  Bank& bank = StartWithBalance(0);
  for (const TransactionCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case brings its own balance, so one scene serves them all and their order does not
    // matter.
    DataManager::saveData.currency = c.balance;
    EXPECT_EQ(bank.transaction(c.type, c.amount), c.answer);
    EXPECT_EQ(DataManager::saveData.currency, c.balanceAfter);
    EXPECT_EQ(bank.money(), c.balanceAfter);
  }
}

TEST_F(BankTest, ChargingDownToZeroThenOnceMoreFails) {
  Bank& bank = StartWithBalance(50);
  EXPECT_TRUE(bank.transaction(BankTransaction::CanCharge, 50));
  EXPECT_TRUE(bank.transaction(BankTransaction::Charge, 50));
  EXPECT_FALSE(bank.transaction(BankTransaction::Charge, 1));
  EXPECT_TRUE(bank.transaction(BankTransaction::CanCharge));  // the default amount is 0
  EXPECT_EQ(bank.money(), 0);
}

TEST_F(BankTest, ADepositIsSavedAtTheNextFrameAndAnEmptyOneWritesNothing) {
  data().Write("Save.Data", R"({"currency":40})");
  WriteScenes({BankScene(BankObject("Bank"))});
  Start();
  Step();
  EXPECT_EQ(Bank::instance->money(), 40);
  // With the loaded file gone, finding one later proves that a new save was written.
  std::filesystem::remove(data().Path() / "Save.Data");

  EXPECT_TRUE(Bank::instance->transaction(BankTransaction::Deposit, 0));
  Step(2);
  EXPECT_FALSE(data().Has("Save.Data"));

  EXPECT_TRUE(Bank::instance->transaction(BankTransaction::Deposit, 15));
  Step();
  // 40 loaded plus 15 deposited gives 55; the comma in the searched text keeps a balance such as
  // 550 from matching.
  EXPECT_NE(data().Read("Save.Data").find(R"("currency":55,)"), std::string::npos);
}

TEST_F(BankTest, TheFirstBankOfEachSceneIsTheInstance) {
  WriteScenes({BankScene(BankObject("First") + BankObject("Second")), BankScene(BankObject("Next"))});
  Start();
  EXPECT_EQ(Bank::instance.Get(), BankOn("First"));
  Step();
  EXPECT_EQ(Bank::instance.Get(), BankOn("First"));

  engine().LoadScene(1);
  Step();
  // Stops the test before BankOn would dereference a missing object, and shows that the second
  // scene is the one now loaded.
  ASSERT_NE(world().Find("Next"), nullptr);
  EXPECT_EQ(Bank::instance.Get(), BankOn("Next"));
}

}  // namespace
}  // namespace rubble::testing
