#pragma once
// The player's red-envelope state: the balance and whether the new-user envelope was
// claimed. Kept as one JSON object in the preference store (not the save store), loaded
// once per run and saved when the envelope is claimed.
#include <memory>
#include <string>

namespace ss::HongbaoStarter {

class HongbaoData {
 public:
  static constexpr const char* SAVE_KEY = "HongbaoStarter.HongbaoData";
  static constexpr double NEW_USER_HONGBAO = 8.88;  // yuan
  static constexpr double TIXIAN_CASH = 30;         // yuan: the balance withdrawal is promised at
  // A stored balance above this is not one the game can have paid: the record is damaged.
  static constexpr double kMaxAmount = 1.0e6;

  double hongbaoAmount = 0;  // yuan, whole cents
  bool gotNewUserHongbao = false;

  // The shared instance, loaded from the preference store on first use.
  static HongbaoData& inst();
  // The stored record; a fresh one when none is stored. Text that is not the record is
  // logged and set aside under SAVE_KEY + ".damaged-" + the time, and a fresh one used.
  static std::unique_ptr<HongbaoData> Load();
  // Writes the record and flushes the store at once.
  void Save() const;

  // Adds to the balance, rounded to whole cents so no float residue is shown or stored.
  void AddAmount(double yuan);

  std::string ToJson() const;
  // Forgets the loaded instance (a new run in the same process: tests).
  static void ResetForRun();
};

}  // namespace ss::HongbaoStarter
