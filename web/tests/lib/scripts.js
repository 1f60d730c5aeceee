// Automation scripts shared by the browser and the desktop runs.
import { bank } from './project.js';

const SPONSOR =
  'Thank you for playing. If you enjoyed my trivia game, can you please help out by ' +
  'downloading and playing a free game from our sponsor pool. It really makes a difference!';
const REVIEW =
  'Thank you for playing. If you enjoyed my trivia game, please leave a nice review in the ' +
  'Google Play store.';

function wrongSlot(entry) {
  return [1, 2, 3, 4].find((s) => s !== entry.correctAnswer);
}

/**
 * A whole game from the title screen to the final score and back to the title: every question
 * right except question 2 (lost, re-opened by a hint) and question 3 (skipped), and "yes" to
 * the sponsor. Ends on the title screen with 49 correct (a clean skip counts).
 */
export function wholeGame() {
  const lines = ['expect-screen start', 'tap start'];
  let count = 0;
  for (const entry of bank()) {
    const n = entry.number;
    lines.push(`expect-screen ques${n}`);
    if (n === 2) {
      lines.push(`tap answer${wrongSlot(entry)}`, 'expect-text Incorrect Answer!', 'tap hint',
        `tap answer${entry.correctAnswer}`);
    } else if (n === 3) {
      lines.push('tap skip');
      count += 1;
    } else {
      lines.push(`tap answer${entry.correctAnswer}`);
      count += 1;
    }
    lines.push('expect-screen next', `expect-text ${count} /50 Correct`, 'wait 1000', 'tap nextButton');
  }
  lines.push(
    'expect-screen next',
    'expect-text Final Score',
    `expect-text ${count} /50 Correct`,
    `expect-text ${SPONSOR}`,
    'wait 4100',
    'tap text:yes',
    'expect-no-text Final Score',
    `expect-text ${REVIEW}`,
    'tap reviewButton',
    'tap text:No',
    'expect-screen start',
  );
  return { lines, count };
}

/** The first question answered right, then a tap on Next: ends on question 2. */
export function firstQuestion() {
  const q1 = bank()[0];
  return ['expect-screen start', 'tap start', 'expect-screen ques1', `tap answer${q1.correctAnswer}`,
    'expect-screen next', 'wait 1000', 'tap nextButton', 'expect-screen ques2'];
}
