#pragma once
// The customers behind the counter (Customers.cpp).
namespace ss {

struct GameScene;

// The six figures under `customers`, the pickers that choose the level's one and its
// skin, and every cone's holding correction (after the counter's cones).
void BuildCustomers(GameScene& scene);
// The waiting customer's thought bubble on the home screen (after the home screen).
void BuildWishBubble(GameScene& scene);

}  // namespace ss
