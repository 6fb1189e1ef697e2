#pragma once

// The button a question of the user seam was answered with. A question shows
// up to four buttons, whose captions the caller gives in this order (most
// often "Yes", "No", "Yes to all", "No to all"); Closed when its window was
// closed without pressing one.
enum class UserAnswer { Yes = 1, No = 2, YesToAll = 3, NoToAll = 4, Closed = 5 };

// A question's answer and whether the "remember my choice" box was ticked
// (only a question that shows the box can have it ticked).
struct UserReply {
    UserAnswer button = UserAnswer::Closed;
    bool remember = false;

    UserReply() = default;
    // Implicit: a reply is most often just the button.
    UserReply(UserAnswer pressed, bool remembered = false)
        : button(pressed), remember(remembered) {}

    bool operator==(const UserReply &) const = default;
};
