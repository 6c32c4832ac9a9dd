#include "Material.h"

std::string CMaterial::SetName(const std::string& name) {
    name_ = name;
    return name_;
}
