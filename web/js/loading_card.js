// The card over the game while it waits for a file still on its way (a slow link): shown once a
// wait has lasted a moment, so that a short one never flashes; it takes the touches meanwhile,
// and the page stays responsive under it.
const SHOWN_AFTER_MS = 150;

export function loadingCard(card, say) {
  const bar = card ? card.querySelector(".bar div") : null;
  const words = card ? card.querySelector("span") : null;
  if (words) words.textContent = say;
  let timer = 0;
  return {
    // n reads are waiting.
    waiting(n) {
      if (!card) return;
      clearTimeout(timer);
      if (n > 0) {
        if (card.hidden) timer = setTimeout(() => (card.hidden = false), SHOWN_AFTER_MS);
      } else {
        card.hidden = true;
      }
    },
    progress(part) {
      if (bar) bar.style.width = (100 * part).toFixed(1) + "%";
    },
  };
}
