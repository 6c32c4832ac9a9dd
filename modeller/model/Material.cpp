/*
 * Guards a material's name: a new name is taken only when it is non-empty and has no white space.
 */
#include "modeller/model/Material.h"

#include <algorithm>
#include <cctype>

namespace brisel::model {

std::string CMaterial::SetName(const std::string& name) {
    if (IsValidName(name)) name_ = name;
    return name_;
}

bool CMaterial::IsValidName(const std::string& name) {
    return !name.empty() && std::none_of(name.begin(), name.end(), [](char c) {
        return std::isspace(static_cast<unsigned char>(c)) != 0;
    });
}

}  // namespace brisel::model
