// Scaffold: bodies still to be written.
#include "ui/menus/kxAlterMenu.h"

TkxAlterMenu::TkxAlterMenu(TForm* Form) : FForm(Form) {}
void TkxAlterMenu::SetActive(bool) {}
void TkxAlterMenu::HookMenus() {}
void TkxAlterMenu::DrawMenuItem(TMenuItem*, TCanvas&, const TRect&, uint32_t) {}
void TkxAlterMenu::HookItem(TMenuItem*) {}
