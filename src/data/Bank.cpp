/*
 * Reads and changes the coin balance held in the saved record, with transaction choosing between
 * asking, adding and taking.
 */
#include "data/Bank.h"

#include <algorithm>
#include <limits>

#include "data/DataManager.h"
#include "platform/runtime/RunStatics.h"

namespace rubble {

Ref<Bank> Bank::instance = run_statics::FirstValue(Bank::instance);

void Bank::OnCreate() {
  if (!instance) instance = this;
}

int32_t Bank::money() const {
  return DataManager::saveData.currency;
}

bool Bank::canCharge(int32_t amount) const {
  return money() >= amount;
}

void Bank::SetMoney(int64_t value) {
  // Saturating keeps an absurd amount from wrapping a rich balance into debt.
  DataManager::saveData.currency = static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool Bank::transaction(BankTransaction type, int32_t amount) {
  switch (type) {
    case BankTransaction::CanCharge:
      return canCharge(amount);
    case BankTransaction::Deposit:
      // The sum is made in 64 bits so that it cannot overflow before SetMoney clamps it:
      // 2147483647 plus 1 stays 2147483647.
      SetMoney(int64_t{money()} + amount);
      return true;
    case BankTransaction::Charge:
      // A refused charge leaves the balance untouched; charging 50 from 50 passes and leaves 0.
      if (!canCharge(amount)) return false;
      SetMoney(int64_t{money()} - amount);
      return true;
  }
  return false;
}

}  // namespace rubble
