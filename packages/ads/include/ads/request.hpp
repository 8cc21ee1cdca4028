#pragma once
// What the app tells the first network about itself and about each request.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ads {

// Whether requests are to be treated as directed at children.
enum class ChildDirectedTag { unspecified, yes, no };

// The global request configuration, applied to every later request.
struct RequestConfiguration {
  ChildDirectedTag child_directed = ChildDirectedTag::unspecified;
  std::vector<std::string> test_device_ids{};
};

// One ad request. Built in the app's order; the SDK keeps a copy of each load's request.
struct AdRequest {
  std::vector<std::string> test_devices{};
  std::vector<std::string> keywords{};
  std::optional<bool> child_directed{};                       // empty: not said
  std::vector<std::pair<std::string, std::string>> extras{};  // in the order added

  AdRequest& add_test_device(std::string id) {
    test_devices.push_back(std::move(id));
    return *this;
  }
  AdRequest& add_keyword(std::string keyword) {
    keywords.push_back(std::move(keyword));
    return *this;
  }
  AdRequest& set_child_directed(bool value) {
    child_directed = value;
    return *this;
  }
  AdRequest& add_extra(std::string key, std::string value) {
    extras.emplace_back(std::move(key), std::move(value));
    return *this;
  }
  // The value of extra `key`, or nothing.
  std::optional<std::string> extra(const std::string& key) const {
    for (const auto& [k, v] : extras)
      if (k == key) return v;
    return std::nullopt;
  }
};

// What the initialisation completion receives.
struct InitializationStatus {
  struct Adapter {
    std::string name{};
    bool ready = false;
    std::string description{};
  };
  std::vector<Adapter> adapters;
};

// What a rewarded format pays: the app decides what it means.
struct Reward {
  std::string type = "coins";
  double amount = 10.0;
};

}  // namespace ads
