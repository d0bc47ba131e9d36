import { useEffect, useRef, type FormEvent } from 'react';
import type { DefinitionModule } from '../../definition';
import { questionsModule } from '../../formation/questions';

interface Props {
  readonly module: DefinitionModule;
  readonly reponses: Readonly<Record<string, number>>;
  readonly occupe: boolean;
  onRepondre(question: string, option: number): void;
  onSoumettre(): void;
  onAnnuler(): void;
}

/** The five-question evaluation of one module; the answers are held by the training screen. */
export function QuizFormation({ module, reponses, occupe, onRepondre, onSoumettre, onAnnuler }: Props) {
  // The form opens above the cards: from a card further down, it would otherwise open out of sight.
  const formulaire = useRef<HTMLFormElement>(null);
  useEffect(() => {
    formulaire.current?.scrollIntoView({ block: 'start' });
  }, [module.id]);
  const soumettre = (e: FormEvent) => {
    e.preventDefault();
    onSoumettre();
  };
  return (
    <form
      ref={formulaire}
      className="dorven-card dorven-quiz"
      data-testid="quiz-formation"
      onSubmit={soumettre}
      noValidate
    >
      <h2>Évaluation vérifiée — {module.nom} (notée sur 20)</h2>
      {questionsModule(module).map((q, i) => (
        <fieldset key={q.id} className="dorven-quiz-question">
          <legend>
            Question {i + 1}/5 — {q.enonce}
          </legend>
          {q.options.map((option, n) => (
            <label key={option} className="dorven-quiz-option">
              <input
                type="radio"
                name={`${module.id}-${q.id}`}
                checked={reponses[q.id] === n}
                onChange={() => onRepondre(q.id, n)}
              />
              <span>{option}</span>
            </label>
          ))}
        </fieldset>
      ))}
      <div className="dorven-quiz-actions">
        <button type="button" className="dorven-btn" onClick={onAnnuler}>
          Annuler
        </button>
        <button
          type="submit"
          className="dorven-btn primaire"
          data-testid="soumettre-quiz-formation"
          disabled={occupe}
        >
          Corriger et noter (/20)
        </button>
      </div>
    </form>
  );
}
