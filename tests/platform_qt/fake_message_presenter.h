#pragma once
// A message presenter for widget tests: records every box and answers with a scripted button.

#include "platform/qt/message_box.h"

#include <vector>

namespace brikko::testing {

class FakeMessagePresenter : public MessagePresenter {
public:
    FakeMessagePresenter() : scope_(this) {}

    MessageAnswer present(const MessageRequest& request) override {
        requests.push_back(request);
        return answer;
    }

    std::vector<MessageRequest> requests;
    MessageAnswer answer = MessageAnswer::Ok;

private:
    ScopedMessagePresenter scope_;
};

} // namespace brikko::testing
