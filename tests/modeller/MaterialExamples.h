// A material as the material dialog makes it, for the tests of the library and the project.
#pragma once

#include <string>

#include "modeller/model/Material.h"

inline brisel::model::CMaterial Material(const std::string& name, brisel::model::CMaterial::Options options,
                                         brisel::model::CMaterial::Properties properties) {
    brisel::model::CMaterial m;
    m.SetName(name);
    m.SetOptions(options);
    m.SetProperties(properties);
    return m;
}
