#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace rubble {

enum class BankTransaction : int32_t { Charge = 0, Deposit = 1, CanCharge = 2 };

/// The player's coin account. It keeps no balance of its own: the coins are the saved record's
/// `currency`, so every change is saved by the record's change detection and shown by the coin
/// display on its next frame. Every payout and charge of coins goes through here.
class Bank : public Component {
 public:
  static constexpr std::string_view TypeName = "Bank";

  /// The first bank created while none was held; a destroyed one (as by a scene load) counts as none.
  static Ref<Bank> instance;

  /// Charges, deposits or asks whether `amount` can be charged; true when the charge was or would
  /// be covered, and always for a deposit. The amount's sign is not checked: a negative deposit
  /// lowers the balance and a negative charge raises it. A sum beyond the 32-bit range stops at
  /// its end.
  bool transaction(BankTransaction type, int32_t amount = 0);
  /// The player's coins.
  int32_t money() const;

  void OnCreate();

 private:
  bool canCharge(int32_t amount) const;
  void SetMoney(int64_t value);
};

}  // namespace rubble
