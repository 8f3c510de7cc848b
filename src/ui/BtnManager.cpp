/*
 * Each handler logs its press, then asks the current publisher, looked up anew each time and
 * tested for null, to open the matching page.
 */
#include "ui/BtnManager.h"

#include "platform/log/Log.h"
#include "platform/services/Publisher.h"

namespace ss {

void BtnManager::OnClickAgreeMent() {
  Log::Info("OnClickAgreeMent");
  if (Publisher* p = Publisher::Current()) p->OpenAgreement();
}

void BtnManager::BtnPrivacy() {
  Log::Info("BtnPrivacy");
  if (Publisher* p = Publisher::Current()) p->OpenPrivacy();
}

void BtnManager::OnClickGengDuoJingCai() {
  Log::Info("更多精彩");
  if (Publisher* p = Publisher::Current()) p->OpenMoreGames();
}

}  // namespace ss
