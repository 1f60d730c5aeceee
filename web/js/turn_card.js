// A phone held sideways: a card asks for it upright, over the game, which pauses under it and
// goes on where it was once the phone is turned back (a game opened sideways starts once it is
// upright, so that it is laid out for the phone upright). A desktop window of any shape keeps
// its letterbox.
const PHONE_SIDEWAYS = "(orientation: landscape) and (pointer: coarse) and (max-height: 600px)";

// onTurn(away) is called on each change after the first look.
export function turnCard(card, onTurn) {
  const query = window.matchMedia ? window.matchMedia(PHONE_SIDEWAYS) : null;
  let away = false;
  const look = () => {
    const now = Boolean(query && query.matches);
    card.hidden = !now;
    if (now === away) return;
    away = now;
    onTurn(now);
  };
  if (query) {
    if (query.addEventListener) query.addEventListener("change", look);
    else query.addListener(look);
  }
  look();
  // Resolves once the phone is upright (at once if it is).
  const upright = () => new Promise((resolve) => {
    if (!away) return resolve();
    const check = () => {
      if (away) return;
      query.removeEventListener("change", check);
      resolve();
    };
    query.addEventListener("change", check);
  });
  return { get away() { return away; }, upright };
}
