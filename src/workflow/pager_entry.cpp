#include "workflow/pager_entry.h"

#include <utility>

PasswordAnswer answer_with(std::string password, PasswordUse use) {
    return {use, [password = std::move(password)]() -> std::optional<std::string> { return password; }};
}

EnteredPager enter_pager(const PasswordAnswer& answer, StepObserver& observer) {
    EnteredPager entered;
    entered.result = enter_command_mode(observer);
    if (entered.result != link_locked) return entered;
    entered.asked_password = true;
    const std::optional<std::string> password = answer.password ? answer.password() : std::nullopt;
    if (!password) {
        entered.no_password = true;
        entered.result = link_invalid_password;
        return entered;
    }
    entered.password = *password;
    entered.result = password_reply_result(answer_password(password->c_str(), answer.use, observer));
    return entered;
}
