// One entry of the material library: a name, five option indices chosen in the material
// dialog and seven properties.
#pragma once

#include <array>
#include <string>

namespace brisel::model {

class CMaterial {
public:
    // Option 0 is the constitutive model: 0 "Elastic", 4 "Plastic", the other five have no
    // properties. Options 1 to 4: failure theory, yield criterion, hardening rule and rate
    // dependency, -1 where the model has none.
    using Options = std::array<int, 5>;
    // Elastic modulus, Poisson's ratio, density, yield stress, then three hardening values.
    using Properties = std::array<double, 7>;

    // Largest index of each option: the entries of the dialog's seven models, three failure
    // theories, three yield criteria, three hardening rules and four rate dependencies.
    static constexpr Options kLastOption = {6, 2, 2, 2, 3};
    // The properties as the Material dialog names them.
    static constexpr std::array<const char*, 7> kPropertyNames = {
        "Elastic Modulus", "Poisson's Ratio", "Density", "Yield Stress", "Stress vs. Plastic Strain",
        "2nd. Yield Stress", "Plastic Strain"};

    CMaterial() = default;
    virtual ~CMaterial() = default;
    CMaterial(const CMaterial&) = default;
    CMaterial& operator=(const CMaterial&) = default;

    // The library file and the analysis file carry the name as one whitespace-free word, so
    // only such names are taken: another name leaves the material's name as it was. Returns
    // the name the material holds afterwards.
    std::string SetName(const std::string& name);
    std::string GetName() const { return name_; }
    // A name the files can carry: not empty, no white space.
    static bool IsValidName(const std::string& name);

    void SetOptions(const Options& options) { options_ = options; }
    void GetOptions(Options& options) const { options = options_; }
    void SetProperties(const Properties& properties) { properties_ = properties; }
    void GetProperties(Properties& properties) const { properties = properties_; }
    // The same options and properties, to the bit; the names may differ.
    bool SameValues(const CMaterial& other) const {
        return options_ == other.options_ && properties_ == other.properties_;
    }
    // The same name and values.
    bool Same(const CMaterial& other) const { return name_ == other.name_ && SameValues(other); }

private:
    std::string name_;
    Options options_ = {-1, -1, -1, -1, -1};
    Properties properties_ = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
};

}  // namespace brisel::model
